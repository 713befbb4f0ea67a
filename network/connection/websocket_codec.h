// WebSocket framing (RFC 6455, section 5): a byte-driven frame decoder and a
// single-frame encoder, shared by the room server's sessions and the native
// client. Nothing here touches a socket, a clock or a thread, so the state
// machine can be driven one byte at a time by tests and fuzzers.
//
// Decoding. Hand the decoder whatever bytes a read returned; it consumes
// them up to the end of the next complete event and says how many it took:
//
//     std::span<const uint8_t> rest(buffer, bytes_read);
//     while (!rest.empty()) {
//         ws::Event event;
//         rest = rest.subspan(decoder.feed(rest, event));
//         if (event.kind == ws::EventKind::none) break;  // need more bytes
//         ... handle event; stop after close or error ...
//     }
//
// A partial frame (header or payload) is kept across calls, so reads may
// split the stream anywhere. An event's payload points into the decoder and
// stays valid until the next call to feed() or reset().
//
// Limits. A frame's payload and a reassembled message are each at most
// 65,536 bytes; a message of exactly 65,536 bytes is accepted. Control
// frames carry at most 125 bytes and are never fragmented, but may arrive
// between the fragments of a data message.
//
// Length encodings must be minimal (RFC 6455, 5.2): a 16-bit length below
// 126 or a 64-bit length below 65,536 is a protocol error (1002), as is a
// 64-bit length with its top bit set. A well-formed length above the limit
// is "message too big" (1009).
//
// After a close or an error event the decoder is finished: feed() consumes
// nothing and reports no further events until reset().
#ifndef TALVEX_NETWORK_CONNECTION_WEBSOCKET_CODEC_H
#define TALVEX_NETWORK_CONNECTION_WEBSOCKET_CODEC_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace talvex::ws {

// Largest payload of one frame and of one reassembled message.
inline constexpr size_t kMaxMessageSize = 65536;
// Largest payload of a Ping, Pong or Close frame.
inline constexpr size_t kMaxControlPayload = 125;
// Largest reason text a Close frame can carry next to its 2-byte code.
inline constexpr size_t kMaxCloseReason = kMaxControlPayload - 2;
// Longest frame header: 2 bytes, a 64-bit length and a masking key.
inline constexpr size_t kMaxFrameHeader = 14;
// Buffer sizes that hold any frame the encoder writes for the given role:
// a 65,536-byte payload needs the 10-byte header form, plus the key when
// the client masks it.
inline constexpr size_t kMaxServerFrameSize = kMaxMessageSize + 10;
inline constexpr size_t kMaxClientFrameSize = kMaxMessageSize + 14;

// Which end of the connection this codec serves. RFC 6455 makes a client
// mask every frame it sends and a server mask none, and each side must
// refuse frames that break this.
enum class Role : uint8_t { server, client };

enum class Opcode : uint8_t {
    continuation = 0x0,
    text = 0x1,
    binary = 0x2,
    close = 0x8,
    ping = 0x9,
    pong = 0xA,
};

// Close status codes this codec produces or treats specially (RFC 6455, 7.4).
enum CloseCode : uint16_t {
    kCloseNormal = 1000,
    kCloseGoingAway = 1001,
    kCloseProtocolError = 1002,
    kCloseNoStatus = 1005,  // never sent: a Close frame without a code
    kCloseInvalidData = 1007,
    kCloseTooBig = 1009,
};

enum class EventKind : uint8_t {
    none,     // every byte was consumed and no event is complete yet
    message,  // a complete text or binary message in `payload`
    ping,     // `payload` is the Ping's application data
    pong,     // `payload` is the Pong's application data
    close,    // peer's Close: `close_code` (kCloseNoStatus when absent) and
              // the UTF-8 reason in `payload`
    error,    // protocol violation: send a Close with `close_code`, then drop
              // the connection
};

struct Event {
    EventKind kind = EventKind::none;
    bool is_text = false;  // message only
    uint16_t close_code = 0;
    std::span<const uint8_t> payload;
};

// True for a code that may appear in a Close frame on the wire.
bool is_valid_close_code(uint16_t code);

class Decoder {
public:
    explicit Decoder(Role role);

    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // Consumes bytes of `input` until one event is complete or the input is
    // used up; fills `event` (kind none when nothing completed) and returns
    // the number of bytes consumed. Bytes after an event are left for the
    // next call.
    size_t feed(std::span<const uint8_t> input, Event &event);

    // Forgets any partial frame or message and the finished state.
    void reset();

    // True after a close or an error event.
    bool finished() const { return state_ == State::finished; }

private:
    enum class State : uint8_t { header, payload, finished };

    bool header_complete(Event &event);
    bool check_first_two_bytes(Event &event);
    bool check_length(Event &event);
    void take_payload(std::span<const uint8_t> input, size_t &used);
    void finish_frame(Event &event);
    void finish_message(Event &event);
    void finish_close(Event &event);
    void fail(Event &event, uint16_t code);

    Role role_;
    State state_ = State::header;

    // The frame being read.
    std::array<uint8_t, kMaxFrameHeader> header_{};
    size_t header_have_ = 0;
    size_t header_need_ = 2;
    Opcode opcode_ = Opcode::continuation;
    bool fin_ = false;
    bool masked_ = false;
    std::array<uint8_t, 4> mask_{};
    size_t frame_size_ = 0;  // payload bytes of this frame
    size_t frame_have_ = 0;  // of which already read

    // The data message being reassembled across continuation frames.
    bool in_message_ = false;
    bool message_is_text_ = false;
    size_t message_size_ = 0;
    std::unique_ptr<uint8_t[]> message_;  // kMaxMessageSize bytes

    // Payload of the control frame being read (Ping, Pong, Close).
    std::array<uint8_t, kMaxControlPayload> control_{};
};

// The client's masking key. The server role ignores it.
using MaskKey = std::array<uint8_t, 4>;

// Size of the frame that carries `payload_size` bytes for `role`.
size_t frame_size(Role role, size_t payload_size);

// Writes one unfragmented frame (FIN set) into `out`: unmasked for the
// server, masked with `mask` for the client. Returns the frame's size, or 0
// when `out` is too small, the payload is over kMaxMessageSize, or a control
// payload is over kMaxControlPayload.
size_t encode_frame(Role role, Opcode opcode, std::span<const uint8_t> payload, const MaskKey &mask,
                    std::span<uint8_t> out);

// One whole data message as a single text or binary frame.
size_t encode_message(Role role, bool is_text, std::span<const uint8_t> payload, const MaskKey &mask,
                      std::span<uint8_t> out);

// A Pong that echoes a Ping's payload.
size_t encode_pong(Role role, std::span<const uint8_t> payload, const MaskKey &mask, std::span<uint8_t> out);

// A Close frame. kCloseNoStatus writes a Close without a code (and refuses a
// reason); any other code must pass is_valid_close_code. The reason must be
// at most kMaxCloseReason bytes. Answering a peer's Close with its own
// close_code (and no reason) is the RFC's echo. Returns 0 when refused.
size_t encode_close(Role role, uint16_t code, std::span<const uint8_t> reason, const MaskKey &mask,
                    std::span<uint8_t> out);

}  // namespace talvex::ws

#endif
