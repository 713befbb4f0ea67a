#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace talvex::desktop {
namespace {

// Numbers from here on: clear of the few that people and CI scripts start
// servers on by hand (0, 1, 99 and the like).
constexpr int kFirstNumber = 200;
constexpr int kNumbersTried = 200;

// Reads what Xvfb writes to the -displayfd pipe: the display number and a
// newline once it accepts clients, or nothing when it ends first.
std::string read_announcement(int fd, std::chrono::milliseconds limit) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (number.find('\n') == std::string::npos) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p = {fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char chunk[32];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        number.append(chunk, static_cast<size_t>(n));
    }
    return number;
}

}  // namespace

bool claim_display_number(int number, std::string *lock_path) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string draft = lock + ".draft-" + std::to_string(getpid());
    // The lock's content as X servers write it: the holder's process id in
    // ten columns and a newline. link() makes it appear whole or not at all.
    char content[16];
    int length = std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(getpid()));
    int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0444);
    if (fd < 0) return false;
    bool written = write(fd, content, static_cast<size_t>(length)) == length;
    close(fd);
    bool claimed = written && link(draft.c_str(), lock.c_str()) == 0;
    unlink(draft.c_str());
    if (claimed) *lock_path = lock;
    return claimed;
}

bool XvfbDisplay::start(const std::string &screen, std::chrono::milliseconds limit) {
    stop();
    log_.clear();
    // Tests that start at once spread over the numbers instead of all
    // contending for the first.
    const int offset = static_cast<int>(getpid() % kNumbersTried);
    for (int i = 0; i < kNumbersTried; ++i) {
        const int number = kFirstNumber + (offset + i) % kNumbersTried;
        if (!claim_display_number(number, &lock_path_)) continue;
        if (start_on(number, screen, limit)) return true;
        stop();
    }
    log_ += "no free display number in :" + std::to_string(kFirstNumber) + ".." +
            std::to_string(kFirstNumber + kNumbersTried - 1) + "\n";
    return false;
}

bool XvfbDisplay::start_on(int number, const std::string &screen, std::chrono::milliseconds limit) {
    int announce[2];
    if (pipe2(announce, O_CLOEXEC) != 0) return false;
    server_ = std::make_unique<ChildProcess>();
    bool started = server_->start({"Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(announce[1]),
                                   "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "+extension", "XTEST"},
                                  child_environment({}), {announce[1]});
    close(announce[1]);
    if (!started) {
        close(announce[0]);
        return false;
    }
    std::string said = read_announcement(announce[0], limit);
    close(announce[0]);
    if (said != std::to_string(number) + "\n") return false;
    name_ = ":" + std::to_string(number);
    return true;
}

void XvfbDisplay::stop() {
    if (server_ != nullptr) {
        server_->stop();
        log_ += server_->log();
        server_.reset();
    }
    if (!lock_path_.empty()) unlink(lock_path_.c_str());
    lock_path_.clear();
    name_.clear();
}

}  // namespace talvex::desktop
