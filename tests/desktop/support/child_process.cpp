/*
 * Runs other programs in two ways: run_tool takes one to its end within a time limit and returns
 * its standard output, while ChildProcess keeps one going and gathers both its output streams in a
 * log. In both, the child writes into a pipe whose write end the parent closes after the spawn, so
 * end of file marks the end of the output. A reader thread fills the log under log_mutex_, and
 * running() records the exit status that wait_exit() hands back.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "step_limit.h"

extern char **environ;

namespace talvex::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Entries read "NAME=value", so a pattern ending in "=" matches one variable and "SDL_" a whole
// family. A child gets these only as child_environment or its caller sets them.
bool steered_variable(const char *entry) {
    return strncmp(entry, "TALVEX_", 7) == 0 || strncmp(entry, "SDL_", 4) == 0 ||
           strncmp(entry, "DISPLAY=", 8) == 0 || strncmp(entry, "XAUTHORITY=", 11) == 0 ||
           strncmp(entry, "WAYLAND_DISPLAY=", 16) == 0 || strncmp(entry, "ASAN_OPTIONS=", 13) == 0;
}

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn returns. The
// closing null marks the end of the array.
std::vector<char *> pointers_to(std::vector<std::string> &texts) {
    std::vector<char *> pointers;
    for (std::string &t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reaps `pid` when it has exited; the raw wait status, or -1 while it runs.
bool try_reap(pid_t pid, int *status) {
    return waitpid(pid, status, WNOHANG) == pid;
}

}  // namespace

std::vector<std::string> child_environment(const std::vector<std::string> &extra) {
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        if (!steered_variable(*e)) env.emplace_back(*e);
    }
    env.push_back("TALVEX_PAGE_WAIT_MS=" + std::to_string(kPageWaitLimit.count()));
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

bool tool_on_path(const std::string &name) {
    const char *path = getenv("PATH");
    if (path == nullptr) return false;
    std::string folders = path;
    size_t at = 0;
    // For "/a:/b" the passes take 0 to 2, then 3 to 5; `at` becomes 6, past the size of 5, and the
    // loop ends.
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(at, end - at) + "/" + name;
        struct stat info;
        // Directories can pass the X_OK test too, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// The status is set only when the tool exits by itself in time; a failed spawn, a timeout or death
// by a signal leaves the default. Output read before a timeout is still returned.
ToolResult run_tool(const std::vector<std::string> &argv, const std::vector<std::string> &extra_env,
                    std::chrono::milliseconds limit) {
    ToolResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = argv, env = child_environment(extra_env);
    std::vector<char *> arg_pointers = pointers_to(args), env_pointers = pointers_to(env);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    const Clock::time_point deadline = Clock::now() + limit;
    bool timed_out = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timed_out = true;
            break;
        }
        pollfd p = {out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above decides.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[65536];
        ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        result.output.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    // Without the kill, the waitpid below would last as long as the tool does.
    if (timed_out) kill(pid, SIGKILL);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && !timed_out && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

ChildProcess::~ChildProcess() {
    stop();
}

// `env` is passed on whole, with nothing inherited added. Call this once per object: assigning
// over a reader_ that is still joinable ends the process.
bool ChildProcess::start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                         const std::vector<int> &inherited_fds) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // A dup2 onto itself clears close-on-exec in the child only.
    for (int fd : inherited_fds) posix_spawn_file_actions_adddup2(&actions, fd, fd);
    std::vector<std::string> args = argv, envs = env;
    std::vector<char *> arg_pointers = pointers_to(args), env_pointers = pointers_to(envs);
    int spawned = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return false;
    }
    // Reading all along keeps the child from blocking on a full pipe. The thread owns the read end
    // and closes it.
    reader_ = std::thread([this, fd = out[0]] { drain(fd); });
    return true;
}

void ChildProcess::drain(int fd) {
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Locked for the append alone, so log() never waits on a blocking read.
        std::lock_guard<std::mutex> lock(log_mutex_);
        log_.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
}

bool ChildProcess::running() {
    // A child can be reaped only once, so later calls must not reach waitpid again.
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    if (!try_reap(pid_, &status)) return true;
    reaped_ = true;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int ChildProcess::wait_exit(std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (running()) {
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once the reader has met end of file, the log is complete.
    if (reader_.joinable()) reader_.join();
    // -1 stands for a timeout, a child never started and one ended by a signal alike.
    return pid_ > 0 ? exit_status_ : -1;
}

void ChildProcess::stop() {
    if (running()) {
        kill(pid_, SIGTERM);
        // Since -1 can also mean death by SIGTERM, running() is asked again, so that SIGKILL goes
        // only to a child not yet reaped.
        if (wait_exit(std::chrono::seconds(10)) < 0 && running()) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            reaped_ = true;
        }
    }
    // Needed even when the child had already exited, as destroying a joinable thread ends the
    // process.
    if (reader_.joinable()) reader_.join();
}

std::string ChildProcess::log() const {
    std::lock_guard<std::mutex> lock(log_mutex_);
    return log_;
}

}  // namespace talvex::desktop
