// A program made to share its core with two spinning loops, the way a
// loaded machine starves it: each of its threads is held to one core, and
// two threads of the test spin on that core until this is destroyed. Its
// frames grow long, so that keys typed quickly fall within one of them.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace talvex::desktop {

class BusyCore {
public:
    explicit BusyCore(pid_t program);
    ~BusyCore();
    BusyCore(const BusyCore &) = delete;
    BusyCore &operator=(const BusyCore &) = delete;

    // Whether the program was held to the core and the loops spin on it.
    bool busy() const { return busy_; }
    const std::string &error() const { return error_; }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
    bool busy_ = false;
    std::string error_;
};

}  // namespace talvex::desktop
