// The room server's seam in front of BSD sockets: an owning descriptor and
// the few operations the listener and connection threads need, with errors
// folded into the kinds the callers act on.
#ifndef TALVEX_NETWORK_PLATFORM_SOCKET_H
#define TALVEX_NETWORK_PLATFORM_SOCKET_H

#include <atomic>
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
// backlog of 128; then makes it non-blocking. Empty on any failure.
std::optional<Socket> listen_tcp(Endpoint endpoint);

std::optional<Endpoint> local_endpoint(const Socket &socket);

enum class AcceptStatus { accepted, would_block, failed };

struct AcceptResult {
    AcceptStatus status;
    Socket socket;
    Endpoint peer;
};

// One non-blocking accept of an IPv4 connection. Transient errors (an
// interrupted call, a connection aborted before it was taken, the network
// errors a new connection may carry) count as would-block: only a failure of
// the listening socket itself ends the listener.
AcceptResult accept_connection(const Socket &listener);

// Receive time-out for peeks and reads; returns false when it cannot be set.
bool set_receive_timeout(const Socket &socket, int milliseconds);
bool set_send_timeout(const Socket &socket, int milliseconds);
bool set_no_delay(const Socket &socket);

enum class ReadStatus { data, timed_out, closed, failed };

struct ReadResult {
    ReadStatus status;
    size_t length;
};

// Reads without consuming: the bytes stay in the socket.
ReadResult peek_bytes(const Socket &socket, uint8_t *buffer, size_t capacity);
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
// One send that never waits (and never raises SIGPIPE); may move fewer bytes.
IoResult send_now(const Socket &socket, const uint8_t *data, size_t length);

// Writes the whole buffer. Never raises SIGPIPE. A peer that stops reading
// cannot hold the caller: each stalled send times out and the write gives up
// once `stop` is set. Returns false when the write failed or was abandoned.
bool write_all(const Socket &socket, const uint8_t *data, size_t length, const std::atomic<bool> &stop);

void shutdown_both(const Socket &socket);

}  // namespace talvex::net

#endif
