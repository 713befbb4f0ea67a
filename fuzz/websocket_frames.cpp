// Fuzzes the WebSocket frame codec.
//
// The first byte chooses the mode. Even: the rest is a byte stream fed to a
// decoder (server role unless bit 1 is set) in chunks whose sizes come from
// the first byte; the events must match those of feeding the stream whole,
// and every event must respect the codec's limits. Odd: the rest describes
// one frame to encode (see round_trip) which must decode back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "connection/websocket_codec.h"
#include "text/utf8.h"

namespace ws = talvex::ws;

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Recorded {
    ws::EventKind kind;
    bool is_text;
    uint16_t code;
    std::vector<uint8_t> payload;
    bool operator==(const Recorded &) const = default;
};

void check_event(const ws::Event &event) {
    switch (event.kind) {
        case ws::EventKind::message:
            check(event.payload.size() <= ws::kMaxMessageSize);
            if (event.is_text) check(talvex::net::is_valid_utf8(event.payload.data(), event.payload.size()));
            break;
        case ws::EventKind::ping:
        case ws::EventKind::pong:
            check(event.payload.size() <= ws::kMaxControlPayload);
            break;
        case ws::EventKind::close:
            check(event.close_code == ws::kCloseNoStatus || ws::is_valid_close_code(event.close_code));
            check(event.payload.size() <= ws::kMaxCloseReason);
            break;
        case ws::EventKind::error:
            check(event.close_code == ws::kCloseProtocolError || event.close_code == ws::kCloseInvalidData ||
                  event.close_code == ws::kCloseTooBig);
            break;
        case ws::EventKind::none:
            break;
    }
}

// Feeds `stream` in chunks of the sizes `next_chunk` returns.
template <typename NextChunk>
std::vector<Recorded> decode(ws::Decoder &decoder, const uint8_t *stream, size_t size, NextChunk next_chunk) {
    std::vector<Recorded> events;
    size_t at = 0;
    while (at < size && !decoder.finished()) {
        size_t chunk_end = at + std::min(next_chunk(), size - at);
        while (at < chunk_end) {
            ws::Event event;
            size_t used = decoder.feed(std::span(stream + at, chunk_end - at), event);
            check(used <= chunk_end - at);
            at += used;
            check_event(event);
            if (event.kind == ws::EventKind::none) {
                check(at == chunk_end || decoder.finished());
                break;
            }
            events.push_back({event.kind, event.is_text, event.close_code,
                              std::vector<uint8_t>(event.payload.begin(), event.payload.end())});
            check(decoder.finished() == (event.kind == ws::EventKind::close || event.kind == ws::EventKind::error));
        }
    }
    return events;
}

void split_stream(uint8_t selector, const uint8_t *data, size_t size) {
    ws::Role role = (selector & 2) ? ws::Role::client : ws::Role::server;
    static ws::Decoder *whole_server = new ws::Decoder(ws::Role::server);
    static ws::Decoder *whole_client = new ws::Decoder(ws::Role::client);
    static ws::Decoder *split_server = new ws::Decoder(ws::Role::server);
    static ws::Decoder *split_client = new ws::Decoder(ws::Role::client);
    ws::Decoder &whole = role == ws::Role::server ? *whole_server : *whole_client;
    ws::Decoder &split = role == ws::Role::server ? *split_server : *split_client;
    whole.reset();
    split.reset();

    std::vector<Recorded> reference = decode(whole, data, size, [] { return SIZE_MAX; });
    uint32_t state = 0x9E3779B9u ^ selector;  // xorshift: chunks of 1 to 16 bytes
    std::vector<Recorded> chunked = decode(split, data, size, [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return size_t{1} + (state & 15);
    });
    check(reference == chunked);
}

// Layout after the selector: mask[4], size_low, size_high, flags, pattern...
// size = size_low | size_high << 8 | (flags & 1) << 16; the payload repeats
// the pattern to that size. flags bit 1: text; bit 2: sent by the client;
// bits 3-4: 0 message, 1 ping, 2 pong, 3 close (code from the payload's
// first two bytes, reason the rest).
void round_trip(uint8_t selector, const uint8_t *data, size_t size) {
    if (size < 7) return;
    ws::MaskKey mask = {data[0], data[1], data[2], data[3]};
    uint8_t flags = data[6];
    size_t payload_size = data[4] | (size_t{data[5]} << 8) | (size_t{flags & 1u} << 16);
    bool is_text = (flags & 2) != 0;
    ws::Role sender = (flags & 4) ? ws::Role::client : ws::Role::server;
    ws::Role receiver = sender == ws::Role::client ? ws::Role::server : ws::Role::client;
    unsigned kind = (flags >> 3) & 3;

    const uint8_t *pattern = data + 7;
    size_t pattern_size = size - 7;
    static std::vector<uint8_t> payload(2 * ws::kMaxMessageSize);
    for (size_t i = 0; i < payload_size; ++i) payload[i] = pattern_size ? pattern[i % pattern_size] : 0;
    std::span<const uint8_t> body(payload.data(), payload_size);

    static std::vector<uint8_t> out(ws::kMaxClientFrameSize);
    size_t frame = 0;
    Recorded expected{ws::EventKind::message, is_text, 0, std::vector<uint8_t>(body.begin(), body.end())};
    bool encodable = payload_size <= ws::kMaxMessageSize;
    if (kind == 0) {
        frame = ws::encode_message(sender, is_text, body, mask, out);
        if (is_text && !talvex::net::is_valid_utf8(body.data(), body.size())) {
            expected = {ws::EventKind::error, false, ws::kCloseInvalidData, {}};
        }
    } else if (kind == 1 || kind == 2) {
        ws::Opcode opcode = kind == 1 ? ws::Opcode::ping : ws::Opcode::pong;
        frame = ws::encode_frame(sender, opcode, body, mask, out);
        encodable = payload_size <= ws::kMaxControlPayload;
        expected.kind = kind == 1 ? ws::EventKind::ping : ws::EventKind::pong;
        expected.is_text = false;
    } else {
        // Fewer than two bytes: a Close without a status code.
        bool has_code = payload_size >= 2;
        uint16_t code = has_code ? static_cast<uint16_t>(body[0] << 8 | body[1]) : ws::kCloseNoStatus;
        std::span<const uint8_t> reason = has_code ? body.subspan(2) : body.first(0);
        frame = ws::encode_close(sender, code, reason, mask, out);
        bool code_ok = ws::is_valid_close_code(code) || (code == ws::kCloseNoStatus && reason.empty());
        encodable =
            code_ok && reason.size() <= ws::kMaxCloseReason && talvex::net::is_valid_utf8(reason.data(), reason.size());
        expected = {ws::EventKind::close, false, code, std::vector<uint8_t>(reason.begin(), reason.end())};
        payload_size = code == ws::kCloseNoStatus ? 0 : 2 + reason.size();
    }
    check((frame != 0) == encodable);
    if (frame == 0) return;
    check(frame == ws::frame_size(sender, payload_size));

    static ws::Decoder *server = new ws::Decoder(ws::Role::server);
    static ws::Decoder *client = new ws::Decoder(ws::Role::client);
    ws::Decoder &decoder = receiver == ws::Role::server ? *server : *client;
    decoder.reset();
    size_t chunk = (selector >> 1) ? (selector >> 1) : 8192;
    std::vector<Recorded> events = decode(decoder, out.data(), frame, [chunk] { return chunk; });
    check(events.size() == 1 && events[0] == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    uint8_t selector = data[0];
    if (selector & 1) {
        round_trip(selector, data + 1, size - 1);
    } else {
        split_stream(selector, data + 1, size - 1);
    }
    return 0;
}
