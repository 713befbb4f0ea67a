// A private X display for one test run: Xvfb started on a display number it
// picks itself (-displayfd) and stopped, with everything on it, at the end.
#pragma once

#include <chrono>
#include <string>

#include "child_process.h"

namespace talvex::desktop {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH") and
    // waits, at most `limit`, until it announces its display number.
    bool start(const std::string &screen, std::chrono::milliseconds limit);
    void stop() { server_.stop(); }
    // ":N", empty until started.
    const std::string &name() const { return name_; }
    // "DISPLAY=:N", for a child's environment.
    std::string variable() const { return "DISPLAY=" + name_; }
    std::string log() const { return server_.log(); }

private:
    ChildProcess server_;
    std::string name_;
};

}  // namespace talvex::desktop
