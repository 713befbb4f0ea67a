#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace talvex::desktop {

bool XvfbDisplay::start(const std::string &screen, std::chrono::milliseconds limit) {
    int announce[2];
    if (pipe2(announce, O_CLOEXEC) != 0) return false;
    bool started = server_.start({"Xvfb", "-displayfd", std::to_string(announce[1]), "-screen", "0", screen,
                                  "-nolisten", "tcp", "-noreset", "+extension", "XTEST"},
                                 child_environment({}), {announce[1]});
    close(announce[1]);
    if (!started) {
        close(announce[0]);
        return false;
    }
    // Xvfb writes the display number and a newline once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (number.find('\n') == std::string::npos) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p = {announce[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char chunk[32];
        ssize_t n = read(announce[0], chunk, sizeof chunk);
        if (n <= 0) break;
        number.append(chunk, static_cast<size_t>(n));
    }
    close(announce[0]);
    size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        stop();
        return false;
    }
    name_ = ":" + number.substr(0, end);
    return true;
}

}  // namespace talvex::desktop
