// Child processes for the desktop tests: a program run to its end with its
// standard output collected (the X tools), and a long-lived program whose
// standard output and error are drained into a log by a thread of their own,
// so a talkative child never blocks on a full pipe.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvex::desktop {

// What a finished tool run gave: its exit status (-1 when it did not exit
// normally or ran past its time) and its standard output.
struct ToolResult {
    int status = -1;
    std::string output;
};

// The environment a child gets: this process's own, without the variables
// that steer SDL, the program, the X display or the address sanitizer, plus
// a phone page player's wait (TALVEX_PAGE_WAIT_MS, step_limit.h's
// kPageWaitLimit in milliseconds) and `extra` ("NAME=value").
std::vector<std::string> child_environment(const std::vector<std::string> &extra);

// Runs argv[0] (looked up on PATH) to its end, at most `limit`; a run that
// takes longer is killed and reported with status -1.
ToolResult run_tool(const std::vector<std::string> &argv, const std::vector<std::string> &extra_env,
                    std::chrono::milliseconds limit);

// True when `name` is an executable file in one of PATH's folders.
bool tool_on_path(const std::string &name);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts the program with the given environment; `inherited_fds` stay
    // open in the child (everything else the test opened is close-on-exec).
    bool start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
               const std::vector<int> &inherited_fds = {});
    pid_t pid() const { return pid_; }
    // True while the child has not exited (and has not been reaped).
    bool running();
    // Waits for the exit, at most `limit`: the exit status, or -1 when it
    // ended by a signal or is still running.
    int wait_exit(std::chrono::milliseconds limit);
    // SIGTERM, a short grace, then SIGKILL; reaps the child.
    void stop();
    // Standard output and error so far.
    std::string log() const;

private:
    void drain(int fd);

    pid_t pid_ = -1;
    bool reaped_ = false;
    int exit_status_ = -1;
    std::thread reader_;
    mutable std::mutex log_mutex_;
    std::string log_;
};

}  // namespace talvex::desktop
