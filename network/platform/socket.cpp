// The room server's socket operations over BSD sockets, with errors folded into
// the kinds callers act on (socket.h).
#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvex::net {

namespace {

// Wraps IPv4 TCP sockets so that callers see a few outcomes in place of errno values. The
// listening socket from listen_tcp is checked without waiting by connection_waiting and
// accept_connection, and each connection taken comes back in a Socket that owns its descriptor.
// Bytes then move in one of two ways: read_some, read_exact and write_all may wait, each system
// call bounded by the time-outs the socket was given, while the calls ending in _now return at
// once. No state is kept here between calls.
constexpr int kListenBacklog = 128;

sockaddr_in to_sockaddr(Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

Endpoint from_sockaddr(const sockaddr_in &address) {
    return Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// 2500 ms becomes 2 s and 500000 µs, since tv_usec must stay below a million. 0 ms gives an
// all-zero timeval, which means no time-out: the call may wait indefinitely.
bool set_timeout(const Socket &socket, int option, int milliseconds) {
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    return setsockopt(socket.fd(), SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

// A call that found nothing to do in time: a non-blocking call that would
// have waited, or an expired receive or send time-out (both show as EAGAIN).
// ETIMEDOUT is not one: it reports that the connection itself timed out
// (unanswered keepalive probes, unacknowledged data), which is a failure.
bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool set_int_option(int fd, int level, int option, int value) {
    return setsockopt(fd, level, option, &value, sizeof value) == 0;
}

void watch_for_vanished_peer(int fd) {
    set_int_option(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    set_int_option(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds);
    set_int_option(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
    set_int_option(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
    set_int_option(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, kUnacknowledgedLimitMs);
}

// accept(2) lists these as errors of the new connection, not of the
// listening socket: try again later.
bool is_transient_accept_error(int error) {
    switch (error) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        // Where both names share one value, as on Linux, a second case label for it would not
        // compile.
        case EWOULDBLOCK:
#endif
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ENETUNREACH:
        case EPERM:
            return true;
        default:
            return false;
    }
}

// The system is short of what a new connection needs, for a while: the
// process's or the system's descriptors, or memory.
bool is_resource_shortage(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

AcceptStatus accept_failure(int error) {
    if (is_transient_accept_error(error)) return AcceptStatus::would_block;
    return is_resource_shortage(error) ? AcceptStatus::no_resources : AcceptStatus::failed;
}

}  // namespace

Socket &Socket::operator=(Socket &&other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

// Gives up ownership: the caller must close the returned descriptor, and this object's destructor
// then closes nothing.
int Socket::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void Socket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Forgetting the number makes a second close do nothing; the system may already have given
        // that number to another file.
        fd_ = -1;
    }
}

std::optional<Socket> listen_tcp(Endpoint endpoint, int *error) {
    // errno is taken at once: closing the socket on the way out may change it.
    auto fail = [error]() -> std::optional<Socket> {
        if (error != nullptr) *error = errno;
        return std::nullopt;
    };
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket.valid()) return fail();
    sockaddr_in address = to_sockaddr(endpoint);
    if (bind(socket.fd(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return fail();
    if (listen(socket.fd(), kListenBacklog) != 0) return fail();
    // Reading the flags first keeps those already set. Without O_NONBLOCK, accept_connection would
    // hang whenever the backlog is empty.
    int flags = fcntl(socket.fd(), F_GETFL);
    if (flags < 0 || fcntl(socket.fd(), F_SETFL, flags | O_NONBLOCK) != 0) return fail();
    return socket;
}

// After listening on port 0 this tells the port the system picked.
std::optional<Endpoint> local_endpoint(const Socket &socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(socket.fd(), reinterpret_cast<sockaddr *>(&address), &length) != 0) return std::nullopt;
    return from_sockaddr(address);
}

AcceptResult accept_connection(const Socket &listener) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // On Linux the new socket does not inherit O_NONBLOCK from the listener, so it starts out
    // blocking and the receive and send time-outs take effect on it.
    int fd = accept4(listener.fd(), reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) return AcceptResult{accept_failure(errno), Socket(), Endpoint{}};
    watch_for_vanished_peer(fd);
    return AcceptResult{AcceptStatus::accepted, Socket(fd), from_sockaddr(peer)};
}

bool connection_waiting(const Socket &listener) {
    pollfd entry{listener.fd(), POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}

bool set_receive_timeout(const Socket &socket, int milliseconds) {
    return set_timeout(socket, SO_RCVTIMEO, milliseconds);
}

bool set_send_timeout(const Socket &socket, int milliseconds) {
    return set_timeout(socket, SO_SNDTIMEO, milliseconds);
}

// Turns off Nagle's algorithm, which would hold a small message back while earlier data is
// unacknowledged.
bool set_no_delay(const Socket &socket) {
    return set_int_option(socket.fd(), IPPROTO_TCP, TCP_NODELAY, 1);
}

// The capacity must be at least 1: recv returns 0 for an empty buffer too, and that would be
// reported as closed.
static ReadResult receive(const Socket &socket, uint8_t *buffer, size_t capacity, int flags) {
    while (true) {
        ssize_t got = recv(socket.fd(), buffer, capacity, flags);
        if (got > 0) return ReadResult{ReadStatus::data, static_cast<size_t>(got)};
        if (got == 0) return ReadResult{ReadStatus::closed, 0};
        if (errno == EINTR) continue;
        if (would_block(errno)) return ReadResult{ReadStatus::timed_out, 0};
        return ReadResult{ReadStatus::failed, 0};
    }
}

ReadResult read_some(const Socket &socket, uint8_t *buffer, size_t capacity) {
    return receive(socket, buffer, capacity, 0);
}

bool read_exact(const Socket &socket, uint8_t *buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        // Bytes that arrived before a time-out are kept: with length 10 and 4 bytes in, the next
        // receive asks for 6 at buffer + 4.
        ReadResult result = receive(socket, buffer + done, length - done, 0);
        if (result.status == ReadStatus::timed_out) continue;
        if (result.status != ReadStatus::data) return false;
        done += result.length;
    }
    return true;
}

static IoResult receive_without_waiting(const Socket &socket, uint8_t *buffer, size_t capacity, int flags) {
    while (true) {
        // MSG_DONTWAIT applies to this call alone, so the socket stays blocking for read_some and
        // write_all.
        ssize_t got = recv(socket.fd(), buffer, capacity, MSG_DONTWAIT | flags);
        if (got > 0) return {IoStatus::done, static_cast<size_t>(got)};
        if (got == 0) return {IoStatus::closed, 0};
        if (errno == EINTR) continue;
        return {would_block(errno) ? IoStatus::would_block : IoStatus::failed, 0};
    }
}

IoResult receive_now(const Socket &socket, uint8_t *buffer, size_t capacity) {
    return receive_without_waiting(socket, buffer, capacity, 0);
}

IoResult peek_now(const Socket &socket, uint8_t *buffer, size_t capacity) {
    return receive_without_waiting(socket, buffer, capacity, MSG_PEEK);
}

IoResult send_now(const Socket &socket, const uint8_t *data, size_t length) {
    while (true) {
        ssize_t sent = send(socket.fd(), data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) return {IoStatus::done, static_cast<size_t>(sent)};
        if (errno == EINTR) continue;
        return {would_block(errno) ? IoStatus::would_block : IoStatus::failed, 0};
    }
}

// Needs a send time-out set on the socket, because stop and deadline are looked at only between
// sends. After false, part of the buffer may already have gone out, so a new message would land in
// the middle of the old one.
bool write_all(const Socket &socket, const uint8_t *data, size_t length, const std::atomic<bool> &stop,
               Deadline deadline) {
    size_t done = 0;
    while (done < length) {
        ssize_t sent = send(socket.fd(), data + done, length - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && !would_block(errno)) return false;
        // A send that times out midway returns the bytes it did move: if 600 of 1000 went, the
        // next send starts at byte 600.
        if (sent > 0) done += static_cast<size_t>(sent);
        // Tested before the limits, so a write whose last bytes just went counts as done even when
        // stop is set.
        if (done == length) break;
        // The peer is not taking the bytes as fast as they come.
        if (stop.load(std::memory_order_acquire) || std::chrono::steady_clock::now() >= deadline) return false;
    }
    return true;
}

bool has_unread_bytes(const Socket &socket) {
    uint8_t byte;
    return recv(socket.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// Leaves the descriptor open: a thread blocked in recv on it wakes, yet the number cannot be
// reused until the Socket is closed.
void shutdown_both(const Socket &socket) {
    ::shutdown(socket.fd(), SHUT_RDWR);
}

void shutdown_send(const Socket &socket) {
    ::shutdown(socket.fd(), SHUT_WR);
}

void reset_and_close(Socket &socket) {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset, so
    // it must be set before closing.
    linger abort_on_close{1, 0};
    setsockopt(socket.fd(), SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    socket.close();
}

}  // namespace talvex::net
