/*
 * Runs one child process at a time with its standard output on a pipe, and finds programs on PATH.
 * A successful start leaves a pid to reap and a non-blocking read end. Both exited and wait reap
 * the child and move pipe bytes into output_, so the pipe is drained as the test polls.
 * Destruction ends a child still running before it closes the pipe.
 */
#include "peer_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char **environ;

namespace talvex::test {

std::optional<std::string> find_on_path(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        struct stat info {};
        // Directories usually pass X_OK too, hence the regular-file check.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

PeerProcess::~PeerProcess() {
    terminate();
    if (output_fd_ >= 0) close(output_fd_);
}

bool PeerProcess::start(const std::vector<std::string> &argv, std::string &error) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate lacks close-on-exec, so the child keeps standard output while both original
    // pipe descriptors close at exec.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);

    std::vector<char *> args;
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    int result = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the pipe could never report end of file.
    close(pipe_fds[1]);
    // posix_spawn returns the error number instead of setting errno.
    if (result != 0) {
        close(pipe_fds[0]);
        error = "cannot start " + argv[0] + ": " + std::strerror(result);
        return false;
    }
    output_fd_ = pipe_fds[0];
    fcntl(output_fd_, F_SETFL, fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
    running_ = true;
    return true;
}

bool PeerProcess::exited() {
    // Once reaped, the pid must not be waited on again; before any start pid_ is -1, giving false.
    if (!running_) return pid_ > 0;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    running_ = false;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    collect_output();
    return true;
}

bool PeerProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // A child blocked writing to a full pipe would never exit, so the pipe is emptied between
        // checks.
        collect_output();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

const std::string &PeerProcess::output() {
    collect_output();
    return output_;
}

// Reads what is in the pipe without waiting: the browser the driver starts
// may hold the pipe open after the driver itself has ended.
void PeerProcess::collect_output() {
    if (output_fd_ < 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(output_fd_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<size_t>(n));
}

// A peer still running when the test ends is asked to stop (the driver then
// closes its browser), and killed when it does not within a few seconds.
void PeerProcess::terminate() {
    if (!running_) return;
    kill(pid_, SIGTERM);
    // Success here means exited has already reaped the child and cleared running_.
    if (wait(std::chrono::seconds(5))) return;
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait just collects the child; exit_code_ stays
    // -1.
    waitpid(pid_, nullptr, 0);
    running_ = false;
}

}  // namespace talvex::test
