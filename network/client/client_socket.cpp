// The native client's socket calls: the non-blocking connect watched step by
// step and the waits for a readable or writable socket (client_socket.h).
#include "client/client_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace talvex::net {

namespace {

// Starts a TCP connect that does not block and lets the caller follow it in bounded steps.
// start_connect opens the socket and reports done, pending or failed. While the answer is pending,
// check_connect can be called repeatedly on the same socket: it waits through wait_writable and
// then asks the socket how far it is. No progress is remembered here between calls, since the
// kernel's socket holds it.
bool is_would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool wait_for(const Socket &socket, short events, int wait_ms) {
    pollfd waiting{socket.fd(), events, 0};
    int ready;
    // A signal that interrupts poll starts it again with the full wait_ms. A timeout gives 0 and a
    // failure a negative value, and both come back as false.
    do {
        ready = poll(&waiting, 1, wait_ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

ConnectStart start_connect(Endpoint server) {
    ConnectStart start;
    start.socket = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    // The progress is still failed from its default here, as it also stays after a connect error
    // not listed below.
    if (!start.socket.valid()) return start;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port);
    address.sin_addr.s_addr = htonl(server.address);
    if (connect(start.socket.fd(), reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        start.progress = ConnectProgress::done;
    } else if (errno == EINPROGRESS || errno == EALREADY || errno == EINTR || is_would_block(errno)) {
        start.progress = ConnectProgress::pending;
    }
    return start;
}

ConnectProgress check_connect(const Socket &socket, int wait_ms) {
    // The result is not needed: the checks below tell a timeout from a finished or failed connect.
    wait_writable(socket, wait_ms);
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        return ConnectProgress::failed;
    }
    sockaddr_in peer{};
    socklen_t peer_length = sizeof peer;
    if (getpeername(socket.fd(), reinterpret_cast<sockaddr *>(&peer), &peer_length) == 0) {
        return ConnectProgress::done;
    }
    // SO_ERROR is zero while the connect is still running too, so ENOTCONN is what marks it as
    // pending.
    return errno == ENOTCONN ? ConnectProgress::pending : ConnectProgress::failed;
}

bool wait_readable(const Socket &socket, int wait_ms) {
    return wait_for(socket, POLLIN, wait_ms);
}

bool wait_writable(const Socket &socket, int wait_ms) {
    return wait_for(socket, POLLOUT, wait_ms);
}

}  // namespace talvex::net
