// Handing the join link to a supervising process through the pipe it names
// (supervision.h).
#include "supervision.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace talvex::net {

namespace {

constexpr char kMagic[] = "TALVEX-SUPERVISION/1\n";
constexpr size_t kMagicLen = sizeof kMagic - 1;  // 21
constexpr size_t kMaxLinkLen = 512;

// "+12" and "12" name descriptor 12; anything else, 0, or a number beyond
// 64 bits does not parse.
std::optional<uint64_t> parse_handle_number(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

// Failing to drop the variable would leave a stale descriptor number for
// the next publication to trust; that is a broken invariant, not an error.
void remove_variable() {
    if (unsetenv(kSupervisionVariable) != 0) std::abort();
}

// A FIFO we may write to: the only kind of descriptor we take as the
// supervisor's pipe.
bool is_writable_fifo(uint64_t number) {
    if (number > INT_MAX) return false;
    int fd = static_cast<int>(number);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
    int flags = fcntl(fd, F_GETFL);
    if (flags == -1) return false;
    int mode = flags & O_ACCMODE;
    return mode == O_WRONLY || mode == O_RDWR;
}

// Keeps programs we start later from inheriting the pipe.
bool make_non_inheritable(int fd) {
    int flags = fcntl(fd, F_GETFD);
    if (flags == -1) return false;
    return fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

// Waits until a non-blocking pipe has room again.
bool wait_writable(int fd) {
    struct pollfd p = {fd, POLLOUT, 0};
    for (;;) {
        int n = poll(&p, 1, -1);
        if (n > 0) return (p.revents & POLLOUT) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

// Writes every byte, going on after short writes and interrupted calls.
bool write_all(int fd, const uint8_t *data, size_t len, bool *broken_pipe) {
    size_t done = 0;
    while (done < len) {
        ssize_t n = write(fd, data + done, len - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_writable(fd)) return false;
        } else {
            if (n < 0 && errno == EPIPE) *broken_pipe = true;
            return false;  // an error, or a write that took nothing
        }
    }
    return true;
}

// write_all without the risk of SIGPIPE, whose default action would end the
// game when the supervisor has gone away. The signal is blocked for this
// thread only (the mask is per thread, so other threads and the process's
// handlers are unaffected); a SIGPIPE our own write raised is then taken
// off the pending set before the old mask comes back. One that was already
// pending before we started is not ours and stays.
bool write_all_quietly(int fd, const uint8_t *data, size_t len) {
    sigset_t pipe_only, old_mask, pending;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    if (pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask) != 0) return false;
    bool was_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;

    bool broken_pipe = false;
    bool ok = write_all(fd, data, len, &broken_pipe);

    if (broken_pipe && !was_pending) {
        const struct timespec no_wait = {0, 0};
        while (sigtimedwait(&pipe_only, nullptr, &no_wait) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return ok;
}

// Builds the message on the stack, writes it, and wipes it: it carries the
// room secret.
int32_t send_join_link(int fd, std::string_view join_link) {
    std::array<uint8_t, kMagicLen + 4 + kMaxLinkLen> message;
    uint32_t n = static_cast<uint32_t>(join_link.size());
    std::memcpy(message.data(), kMagic, kMagicLen);
    message[kMagicLen + 0] = static_cast<uint8_t>(n >> 24);
    message[kMagicLen + 1] = static_cast<uint8_t>(n >> 16);
    message[kMagicLen + 2] = static_cast<uint8_t>(n >> 8);
    message[kMagicLen + 3] = static_cast<uint8_t>(n);
    std::memcpy(message.data() + kMagicLen + 4, join_link.data(), n);

    bool ok = write_all_quietly(fd, message.data(), kMagicLen + 4 + n);
    explicit_bzero(message.data(), message.size());
    return ok ? 1 : -3;
}

}  // namespace

bool supervision_variable_present() {
    return std::getenv(kSupervisionVariable) != nullptr;
}

int32_t publish_to_supervision(std::string_view join_link) {
    const char *value = std::getenv(kSupervisionVariable);
    if (value == nullptr) return 0;
    std::optional<uint64_t> number = parse_handle_number(value);
    if (!number) return -2;  // the variable stays; no descriptor is touched

    // From here on the supervisor gets exactly one attempt: the variable
    // goes whatever happens.
    if (!is_writable_fifo(*number)) {
        remove_variable();
        return -3;  // left open: it may well be one of our own descriptors
    }
    int fd = static_cast<int>(*number);

    int32_t result;
    if (!make_non_inheritable(fd)) {
        result = -3;
    } else if (join_link.empty() || join_link.size() > kMaxLinkLen) {
        result = -2;
    } else {
        result = send_join_link(fd, join_link);
    }
    // Closing also tells the supervisor that nothing more will come.
    close(fd);
    remove_variable();
    return result;
}

}  // namespace talvex::net
