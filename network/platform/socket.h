// The room server's seam in front of BSD sockets: an owning descriptor and
// the few operations the listener and connection threads need, with errors
// folded into the kinds the callers act on.
#ifndef TALVEX_NETWORK_PLATFORM_SOCKET_H
#define TALVEX_NETWORK_PLATFORM_SOCKET_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace talvex::net {

// An IPv4 address in host byte order (first dotted number in the top byte)
// and a port.
struct Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket &&other) noexcept : fd_(other.release()) {}
    Socket &operator=(Socket &&other) noexcept;
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    ~Socket() { close(); }

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void close();

private:
    int fd_ = -1;
};

// Creates a TCP socket, binds it (no option set first) and listens with a
// backlog of 128; then makes it non-blocking. Empty on any failure, with
// the failing call's errno in *error when error is not null.
std::optional<Socket> listen_tcp(Endpoint endpoint, int *error = nullptr);

std::optional<Endpoint> local_endpoint(const Socket &socket);

// `no_resources`: the system had no descriptor or memory to give a
// connection (EMFILE, ENFILE, ENOBUFS, ENOMEM). It says nothing of whether a
// connection is waiting: the descriptor is taken before the backlog is
// looked at.
enum class AcceptStatus { accepted, would_block, no_resources, failed };

struct AcceptResult {
    AcceptStatus status;
    Socket socket;
    Endpoint peer;
};

// Every accepted connection is watched by TCP, so that a peer that vanished
// without closing (a phone carried out of Wi-Fi range) ends its connection
// within about a minute instead of after the system's retransmission
// time-out: keepalive probes after 30 s without traffic, every 5 s, 3 of them
// unanswered; and data left unacknowledged for 60 s, which covers a peer the
// room is still sending to.
inline constexpr int kKeepAliveIdleSeconds = 30;
inline constexpr int kKeepAliveIntervalSeconds = 5;
inline constexpr int kKeepAliveProbes = 3;
inline constexpr int kUnacknowledgedLimitMs = 60000;

// One non-blocking accept of an IPv4 connection, watched as above (an option
// that cannot be set is left alone). Transient errors (an interrupted call, a
// connection aborted before it was taken, the network errors a new connection
// may carry) count as would-block: only a failure of the listening socket
// itself ends the listener.
AcceptResult accept_connection(const Socket &listener);

// True when a connection waits in the listening socket's backlog; never
// waits.
bool connection_waiting(const Socket &listener);

// Receive time-out for peeks and reads; returns false when it cannot be set.
bool set_receive_timeout(const Socket &socket, int milliseconds);
bool set_send_timeout(const Socket &socket, int milliseconds);
bool set_no_delay(const Socket &socket);

enum class ReadStatus { data, timed_out, closed, failed };

struct ReadResult {
    ReadStatus status;
    size_t length;
};

// Reads what is there, up to capacity, waiting at most the receive time-out.
ReadResult read_some(const Socket &socket, uint8_t *buffer, size_t capacity);
// Reads exactly `length` bytes, repeating interrupted and timed-out reads.
bool read_exact(const Socket &socket, uint8_t *buffer, size_t length);

enum class IoStatus { done, would_block, closed, failed };

struct IoResult {
    IoStatus status;
    size_t length;  // bytes moved when done
};

// One receive that never waits; `closed` when the peer ended the stream.
IoResult receive_now(const Socket &socket, uint8_t *buffer, size_t capacity);
// As receive_now, but the bytes stay in the socket.
IoResult peek_now(const Socket &socket, uint8_t *buffer, size_t capacity);
// One send that never waits (and never raises SIGPIPE); may move fewer bytes.
IoResult send_now(const Socket &socket, const uint8_t *data, size_t length);

using Deadline = std::chrono::steady_clock::time_point;
inline constexpr Deadline kNoDeadline = Deadline::max();

// Writes the whole buffer. Never raises SIGPIPE. A peer that does not keep
// pace cannot hold the caller: each send returns after at most the send
// time-out, and whenever one leaves bytes unsent the write gives up once
// `stop` is set or `deadline` has passed. Returns false when the write failed
// or was abandoned.
bool write_all(const Socket &socket, const uint8_t *data, size_t length, const std::atomic<bool> &stop,
               Deadline deadline = kNoDeadline);

// True when bytes from the peer wait unread in the socket; never waits.
bool has_unread_bytes(const Socket &socket);

void shutdown_both(const Socket &socket);
// Sends the end of our stream; the peer's side stays readable.
void shutdown_send(const Socket &socket);
// Closes at once, discarding whatever is unsent: the peer gets a reset.
void reset_and_close(Socket &socket);

}  // namespace talvex::net

#endif
