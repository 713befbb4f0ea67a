// The built program, run headless, joined by a test phone: the join link
// comes through a supervision pipe, the phone opens a WebSocket session with
// the page's three sub-protocol tokens and sends a first join; the program's
// tick answers with the response and the room view, checked byte for byte
// against values computed outside the project.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "envelope_test_support.h"
#include "join_goldens.h"

extern char **environ;

namespace guest_test {
namespace {

using namespace std::chrono_literals;

// The longest a step may take, and start-up to the first tick, which
// answers the first join: a sanitized program bakes its sprites and fonts
// first, several seconds of CPU time that a loaded machine running tests side
// by side stretches to minutes.
constexpr std::chrono::seconds kStepLimit = 60s;
constexpr std::chrono::seconds kStartLimit = 600s;

const std::string kProgram = std::string(TALVEX_TEST_BUILD_DIR) + "/bin/quilby_and_reruruv";

std::string hex_of(const std::vector<uint8_t> &bytes) {
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// Reads from fd until `want` bytes arrived, it closes or the time is up.
std::string read_for(int fd, size_t want, std::chrono::milliseconds limit) {
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (bytes.size() < want) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        ssize_t n = read(fd, chunk, std::min(sizeof chunk, want - bytes.size()));
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

// The program with the write end of a supervision pipe and its standard error
// kept for the failure message.
class Program {
public:
    explicit Program(int supervision_fd) {
        int err[2];
        if (pipe2(err, O_CLOEXEC) != 0) return;
        stderr_fd_ = err[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software",
                                        "SDL_FRAMEBUFFER_ACCELERATION=0", "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1",
                                        "TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(supervision_fd)};
        std::vector<char *> envp;
        for (char **e = environ; *e != nullptr; ++e) {
            if (strncmp(*e, "TALVEX_", 7) != 0 && strncmp(*e, "SDL_", 4) != 0) envp.push_back(*e);
        }
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = kProgram;
        char *argv[] = {program.data(), nullptr};
        fcntl(supervision_fd, F_SETFD, 0);
        if (posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_fd_ >= 0) close(stderr_fd_);
    }
    bool started() const { return pid_ > 0; }
    // Stops the program: its exit status, or -1.
    int stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        log_ += read_for(stderr_fd_, SIZE_MAX, kStepLimit);
        int status = 0;
        pid_t reaped = waitpid(pid_, &status, 0);
        pid_ = -1;
        return reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string &log() const { return log_; }
    // Stops the program and gives its log, for a failure message.
    std::string stop_and_log() {
        int status = stop();
        return "program exit status " + std::to_string(status) + ", log:\n" + log_;
    }

private:
    pid_t pid_ = -1;
    int stderr_fd_ = -1;
    std::string log_;
};

// A phone's WebSocket session, as small as the test needs: the upgrade with
// the page's tokens, masked binary messages out, binary messages in.
class TestPhone {
public:
    ~TestPhone() {
        if (fd_ >= 0) close(fd_);
    }
    bool open(uint16_t port, const std::string &secret) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return false;
        std::string host = "127.0.0.1:" + std::to_string(port);
        std::string request = "GET /session HTTP/1.1\r\nHost: " + host +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                              "Origin: http://" +
                              host + "\r\nSec-WebSocket-Protocol: talvex-v1, " + secret +
                              ", talvex-resume-v1.0123456789abcdef0123456789abcdef\r\n\r\n";
        if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            return false;
        }
        while (head_.find("\r\n\r\n") == std::string::npos) {
            std::string more = read_for(fd_, 1, kStepLimit);
            if (more.empty()) return false;
            head_ += more;
        }
        return head_.rfind("HTTP/1.1 101", 0) == 0;
    }
    const std::string &head() const { return head_; }

    bool send_message(const std::vector<uint8_t> &payload) {
        const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
        std::string frame = {static_cast<char>(0x82)};
        if (payload.size() < 126) {
            frame += static_cast<char>(0x80 | payload.size());
        } else {
            frame += static_cast<char>(0x80 | 126);
            frame += static_cast<char>(payload.size() >> 8);
            frame += static_cast<char>(payload.size() & 255);
        }
        frame.append(reinterpret_cast<const char *>(mask), 4);
        for (size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
        return send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }

    // The next binary message (at most 65,535 bytes), or nothing when none
    // began within `limit`.
    std::vector<uint8_t> receive(std::chrono::seconds limit = kStepLimit) {
        std::string header = read_for(fd_, 2, limit);
        if (header.size() < 2 || (static_cast<uint8_t>(header[0]) & 0x0F) != 2) return {};
        size_t length = static_cast<uint8_t>(header[1]) & 0x7F;
        if (length == 126) {
            std::string extended = read_for(fd_, 2, kStepLimit);
            if (extended.size() < 2) return {};
            length = (size_t(uint8_t(extended[0])) << 8) | uint8_t(extended[1]);
        } else if (length == 127) {
            return {};
        }
        std::string body = read_for(fd_, length, kStepLimit);
        return std::vector<uint8_t>(body.begin(), body.end());
    }

private:
    int fd_ = -1;
    std::string head_;
};

// The join link from the supervision pipe: "TALVEX-SUPERVISION/1\n", a
// big-endian length, then the link.
std::string read_join_link(int fd) {
    std::string message = read_for(fd, 25, kStepLimit);
    if (message.size() < 25 || message.substr(0, 21) != "TALVEX-SUPERVISION/1\n") return {};
    size_t length = (size_t(uint8_t(message[21])) << 24) | (size_t(uint8_t(message[22])) << 16) |
                    (size_t(uint8_t(message[23])) << 8) | size_t(uint8_t(message[24]));
    return read_for(fd, length, kStepLimit);
}

std::vector<uint8_t> bytes_of(const EnvelopeWords &words) {
    std::vector<uint8_t> bytes;
    for (int32_t w : words) {
        uint32_t value = static_cast<uint32_t>(w);
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((value >> shift) & 255u);
    }
    return bytes;
}

int32_t word_of(const std::vector<uint8_t> &bytes, size_t w) {
    uint32_t value = 0;
    for (size_t b = 0; b < 4; ++b) value = (value << 8) | bytes.at(4 * w + b);
    return static_cast<int32_t>(value);
}

TEST(PhoneJoin, TheProgramAnswersAFirstJoinByteForByte) {
    int link_pipe[2];
    ASSERT_EQ(pipe2(link_pipe, O_CLOEXEC), 0);
    Program program(link_pipe[1]);
    close(link_pipe[1]);
    ASSERT_TRUE(program.started());
    std::string link = read_join_link(link_pipe[0]);
    close(link_pipe[0]);
    const std::string prefix = "http://127.0.0.1:";
    size_t secret_at = link.find("/#secret=");
    ASSERT_TRUE(link.rfind(prefix, 0) == 0 && secret_at != std::string::npos)
        << "no join link on the supervision pipe within " << kStepLimit.count() << " s: \"" << link << "\"\n"
        << program.stop_and_log();
    uint16_t port = static_cast<uint16_t>(std::stoi(link.substr(prefix.size(), secret_at - prefix.size())));

    TestPhone phone;
    ASSERT_TRUE(phone.open(port, link.substr(secret_at + 9)))
        << "no WebSocket session within " << kStepLimit.count() << " s: " << phone.head();

    // A phone's first join: room identity, epoch 1, no connection id yet,
    // asking for a free seat, sequence 1.
    EnvelopeWords join{};
    join[0] = 0x4D455445;
    join[1] = 1;
    join[2] = 1;
    join[5] = 1;
    join[6] = 1;
    join[7] = 1;
    join[9] = -1;
    join[10] = 1;
    join[35] = 36;
    reseal(join);
    ASSERT_EQ(join[34], static_cast<int32_t>(0x16a1776d));
    ASSERT_TRUE(phone.send_message(bytes_of(join)));

    std::vector<uint8_t> answer = phone.receive(kStartLimit);
    ASSERT_FALSE(answer.empty()) << "no answer to the first join within " << kStartLimit.count() << " s\n"
                                 << program.stop_and_log();
    EXPECT_EQ(hex_of(answer), kFirstJoinAnswer);

    std::vector<uint8_t> view = phone.receive();
    ASSERT_EQ(view.size(), 144u) << "no room view within " << kStepLimit.count() << " s of the answer";
    const int32_t header[] = {0x4D455445, 1, 4, 0, 0, 1, 1, 1, 2, 1, 0, 0, 0, 16, 0, 1, 2};
    for (size_t w = 0; w < std::size(header); ++w) EXPECT_EQ(word_of(view, w), header[w]) << "word " << w;
    // View word 8 is the catalog focus: game 1 once the catalog has opened on
    // it, none before.
    int32_t focus = word_of(view, 18 + 8);
    ASSERT_TRUE(focus == 0 || focus == 1) << focus;
    // Word 13: the host is on the home screen, away from the room's screens.
    const int32_t room_view[] = {1, 1, 1, 3, 2, 0, 0, 0, focus, 0, 0, 0, 0, 1, 0, 0};
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(word_of(view, 18 + k), room_view[k]) << "view word " << k;
    if (focus == 1) {
        EXPECT_EQ(word_of(view, 17), kFirstViewHash);
        EXPECT_EQ(word_of(view, 34), kFirstViewChecksum);
    } else {
        EXPECT_EQ(word_of(view, 17), kFirstViewHashWithoutFocus);
        EnvelopeWords words{};
        for (size_t w = 0; w < words.size(); ++w) words[w] = word_of(view, w);
        EXPECT_EQ(word_of(view, 34), reference_checksum(words));
    }
    EXPECT_EQ(word_of(view, 35), 36);

    EXPECT_EQ(program.stop(), 0) << program.log();
}

}  // namespace
}  // namespace guest_test
