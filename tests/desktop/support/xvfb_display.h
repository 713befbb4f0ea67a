// A private X display for one test run: Xvfb started on a display number
// of its own and stopped, with everything on it, at the end.
//
// The number is claimed the way X servers claim one: the lock file
// /tmp/.X<N>-lock, made atomically and holding a live process's id (this
// test's), so other servers and tools that pick a free display skip it, and
// a lock left by a run that died is taken over. Xvfb then runs on :N with
// -displayfd, which makes it announce the number once it accepts clients
// (and take no lock of its own). A number whose sockets another server holds
// without a lock makes Xvfb exit; the next number is tried. So desktop tests
// run side by side, and beside any other user of X on the machine.
#pragma once

#include <chrono>
#include <memory>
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
    // waits, at most `limit`, until it accepts clients.
    bool start(const std::string &screen, std::chrono::milliseconds limit);
    // Stops the server and gives its display number back.
    void stop();
    // ":N", empty until started.
    const std::string &name() const { return name_; }
    // "DISPLAY=:N", for a child's environment.
    std::string variable() const { return "DISPLAY=" + name_; }
    // What the servers said, this run's and any that gave a number up.
    std::string log() const { return log_ + (server_ != nullptr ? server_->log() : std::string()); }

private:
    // Xvfb on :number; true once it announced itself.
    bool start_on(int number, const std::string &screen, std::chrono::milliseconds limit);

    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    std::string lock_path_;
    std::string log_;  // what stopped servers said
};

// Claims display `number` with its lock file: true when this process holds
// it now. `lock_path` is set to the file to remove when done.
bool claim_display_number(int number, std::string *lock_path);

}  // namespace talvex::desktop
