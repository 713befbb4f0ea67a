// One established WebSocket session of the native client over a
// non-blocking TCP socket. Nothing here waits: reads take what the socket
// has, and writes go through an output buffer of at most 1 MiB that is
// flushed as far as the socket takes it.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_SESSION_H
#define TALVEX_NETWORK_CLIENT_CLIENT_SESSION_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "connection/websocket_codec.h"
#include "platform/socket.h"

namespace talvex::net {

inline constexpr size_t kClientWriteBufferLimit = 1048576;

class ClientSession {
public:
    // `early_bytes` are bytes the room sent right after its answer head.
    ClientSession(Socket socket, std::vector<uint8_t> early_bytes);
    ~ClientSession() { close(); }

    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    // Whether a binary message of this size fits the output buffer now. When
    // the room reads slower than the client writes, the buffer fills; a
    // message that does not fit waits with its sender until flushes make room.
    bool has_room_for(size_t payload_size) const;

    // Each returns false when the session is broken: the frame does not fit
    // the output buffer or the socket failed.
    bool send_binary(std::span<const uint8_t> payload);
    bool send_pong(std::span<const uint8_t> payload);
    // Answers the room's Close with its own code.
    bool answer_close(uint16_t code);
    // Writes what the output buffer holds, as far as the socket takes it.
    bool flush();

    enum class Read { nothing, event, failed };
    // The next event from what the socket has; never waits. The event's
    // payload stays valid until the next call.
    Read read_event(ws::Event &event);

    // Sends a Close without a code (unless one was sent already), shuts the
    // socket down both ways and closes it. Errors are ignored.
    void close();

private:
    bool queue_frame(size_t frame_size);
    void drop_written_part();

    Socket socket_;
    ws::Decoder decoder_{ws::Role::client};
    std::vector<uint8_t> input_;
    size_t input_used_ = 0;
    std::vector<uint8_t> output_;
    size_t output_sent_ = 0;
    std::vector<uint8_t> frame_;
    bool close_sent_ = false;
};

}  // namespace talvex::net

#endif
