// A node peer (the Chromium driver or the "ws" peer) run as a child process
// with its standard output captured; standard error goes to the test's own.
#ifndef TALVEX_TESTS_E2E_PEER_PROCESS_H
#define TALVEX_TESTS_E2E_PEER_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace talvex::test {

// The full path of `program` in a directory of PATH, or nothing.
std::optional<std::string> find_on_path(const std::string &program);

class PeerProcess {
public:
    PeerProcess() = default;
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    // Starts `argv[0]` (a full path) with its arguments. False when it cannot
    // be started; `error` says why.
    bool start(const std::vector<std::string> &argv, std::string &error);

    // Reaps the child when it has exited. True once it has.
    bool exited();

    // Waits until the child exits or `timeout` passes; true when it exited.
    bool wait(std::chrono::milliseconds timeout);

    // The exit code, or -1 while running or after a signal.
    int exit_code() const { return exit_code_; }

    // Everything the child wrote to its standard output so far.
    const std::string &output();

private:
    void collect_output();
    void terminate();

    pid_t pid_ = -1;
    bool running_ = false;
    int exit_code_ = -1;
    int output_fd_ = -1;
    std::string output_;
};

}  // namespace talvex::test

#endif
