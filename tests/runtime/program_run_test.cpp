// The built program run as a process, headless: the join link handed to a
// supervising pipe, the phone page served, SIGTERM as a normal stop, and the
// command-line and missing-bundle failures.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime_fixture.h"

extern char **environ;

namespace talvex::test {
namespace {

using namespace std::chrono_literals;

// The longest a step may take, and a whole short run: start-up to the first
// frame (a sanitized program bakes its sprites and fonts first, several
// seconds of CPU time that a loaded machine running tests side by side
// stretches to minutes), some frames and the stop.
constexpr std::chrono::seconds kStepLimit = 60s;
constexpr std::chrono::seconds kRunLimit = 660s;

const std::string kProgram = std::string(TALVEX_TEST_BUILD_DIR) + "/bin/quilby_and_reruruv";

// The program as a child process with its standard error in a pipe and,
// optionally, the write end of a supervision pipe inherited.
class ProgramRun {
public:
    ProgramRun(const std::string &program, std::vector<std::string> args, std::vector<std::string> env,
               int inherited_fd = -1) {
        int err[2];
        if (pipe2(err, O_CLOEXEC) != 0) return;
        stderr_fd_ = err[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        args.insert(args.begin(), program);
        std::vector<char *> argv, envp;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char **e = environ; *e != nullptr; ++e) {
            if (strncmp(*e, "TALVEX_", 7) != 0 && strncmp(*e, "SDL_", 4) != 0) envp.push_back(*e);
        }
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (inherited_fd >= 0) fcntl(inherited_fd, F_SETFD, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
    }
    ~ProgramRun() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_fd_ >= 0) close(stderr_fd_);
    }
    bool started() const { return pid_ > 0; }
    void signal(int number) { kill(pid_, number); }
    // Waits for the exit, at most kRunLimit, and collects standard error;
    // the exit status, or -1 (a run still going then is killed).
    int finish() {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        log_ += read_for(stderr_fd_, SIZE_MAX, kRunLimit);  // to its end: the program's exit
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                reaped_ = true;
                log_ += "[the program had not ended after " + std::to_string(kRunLimit.count()) + " s]\n";
                return -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string &log() const { return log_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int stderr_fd_ = -1;
    std::string log_;
};

TEST(ProgramRun, ServesThePhonePageAndStopsOnSigterm) {
    int link_pipe[2];
    ASSERT_EQ(pipe2(link_pipe, O_CLOEXEC), 0);
    ProgramRun run(kProgram, {},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                    "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1",
                    "TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(link_pipe[1])},
                   link_pipe[1]);
    close(link_pipe[1]);
    ASSERT_TRUE(run.started());

    // "TALVEX-SUPERVISION/1\n", a big-endian length, then the link.
    std::string message = read_for(link_pipe[0], 25, kStepLimit);
    ASSERT_GE(message.size(), 25u) << "no join link on the supervision pipe within " << kStepLimit.count() << " s: \""
                                   << message << "\"";
    ASSERT_EQ(message.substr(0, 21), "TALVEX-SUPERVISION/1\n");
    size_t length = (size_t(uint8_t(message[21])) << 24) | (size_t(uint8_t(message[22])) << 16) |
                    (size_t(uint8_t(message[23])) << 8) | size_t(uint8_t(message[24]));
    if (message.size() < 25 + length) message += read_for(link_pipe[0], 25 + length - message.size(), kStepLimit);
    std::string link = message.substr(25);
    close(link_pipe[0]);
    ASSERT_EQ(link.size(), length);
    const std::string prefix = "http://127.0.0.1:";
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    size_t secret_at = link.find("/#secret=");
    ASSERT_NE(secret_at, std::string::npos);
    std::string secret = link.substr(secret_at + 9);
    EXPECT_EQ(secret.size(), 64u);
    uint16_t port = static_cast<uint16_t>(std::stoi(link.substr(prefix.size(), secret_at - prefix.size())));

    std::string page = http_get_root(port);
    std::string head = page.substr(0, page.find("\r\n\r\n") + 4);
    std::string body = page.substr(head.size());
    EXPECT_EQ(head, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n");
    EXPECT_NE(body.find("<script type=\"module\" src=\"page.js\""), std::string::npos);

    run.signal(SIGTERM);
    EXPECT_EQ(run.finish(), 0) << run.log();
    const std::string &log = run.log();
    EXPECT_NE(log.find("Talvex provenance: production-monolith tag=direct-bound commit=unknown renderer=gfx_cmd "
                       "schema=7\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Talvex package provenance: path="), std::string::npos) << log;
    // The whole guest state was bound before the room started.
    EXPECT_EQ(log.find("could not bind"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not provision"), std::string::npos) << log;
    EXPECT_NE(log.find("Talvex mobile loop stopped with status 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Talvex graphics shutdown\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << "the room secret was logged";
}

// Lines of a log that begin with a prefix.
std::vector<std::string> lines_starting(const std::string &log, const std::string &prefix) {
    std::vector<std::string> found;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
        at = end + 1;
    }
    return found;
}

// The guest's main asks for the 2000 x 900 window and its render entry hands
// over complete frames; the fifth presented frame is captured and the run
// ends normally.
TEST(ProgramRun, DrawsTheGuestsFramesAtTheDesignSizeAndTakesAScreenshot) {
    ScratchDir dir;
    const std::string shot = dir.file("shot.png");
    int link_pipe[2];
    ASSERT_EQ(pipe2(link_pipe, O_CLOEXEC), 0);
    ProgramRun run(
        kProgram, {},
        {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
         "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1", "TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(link_pipe[1]),
         "TALVEX_SCREENSHOT_ONCE=" + shot, "TALVEX_SCREENSHOT_FRAME=5", "TALVEX_EXIT_AFTER_SCREENSHOT=1"},
        link_pipe[1]);
    close(link_pipe[1]);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.finish(), 0) << run.log();
    close(link_pipe[0]);
    const std::string &log = run.log();
    EXPECT_EQ(lines_starting(log, "Talvex window presentation: mode=windowed logical=2000x900 ").size(), 1u) << log;
    std::vector<std::string> contract = lines_starting(log, "Talvex render contract v8 ");
    ASSERT_EQ(contract.size(), 1u) << log;
    size_t flags_at = contract[0].find(" flags=");
    ASSERT_NE(flags_at, std::string::npos);
    EXPECT_NE(std::stoi(contract[0].substr(flags_at + 7)) & 2, 0) << contract[0];
    EXPECT_EQ(log.find("frame not complete"), std::string::npos) << log;
    std::ifstream file(shot, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << shot;
}

TEST(ProgramRun, TwoReplayPathsExit255) {
    ProgramRun run(kProgram, {"--replay", "a", "--replay", "b"},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.finish(), 255);
    EXPECT_NE(run.log().find("Talvex packaged --replay requires exactly one file path\n"), std::string::npos)
        << run.log();
}

// A copy of the program in a folder without "app": the asset root is then
// the working folder, which holds no bundle.
TEST(ProgramRun, WithoutABundleExits255) {
    ScratchDir dir;
    std::string copy = dir.file("quilby_and_reruruv");
    std::filesystem::copy_file(kProgram, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ProgramRun run(copy, {},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                    "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1"});
    ASSERT_EQ(chdir(old_cwd), 0);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.finish(), 255);
    // Headless, the error box cannot open, so the run does not wait on it.
    EXPECT_NE(run.log().find("Talvex room could not start: the guest bundle ./network_guest.bundle could not be read "
                             "(No such file or directory); rebuild or reinstall the program\n"),
              std::string::npos)
        << run.log();
    EXPECT_NE(run.log().find("Talvex mobile initialization stopped with status -1\n"), std::string::npos) << run.log();
}

}  // namespace
}  // namespace talvex::test
