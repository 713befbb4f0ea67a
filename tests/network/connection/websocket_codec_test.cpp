/*
 * Tests the WebSocket frame decoder and encoder against each other and against bytes written by
 * hand. Frames built here go through a decoder in chunks, each event is copied into a Recorded,
 * and the resulting list is compared with the expected one. Encoder output is checked byte for
 * byte in places and elsewhere decoded in the opposite role. The role given to a decoder is the
 * receiving side: a server expects masked frames, a client unmasked ones. Decoding goes on across
 * chunks until a Close or an error, after which the decoder takes nothing more until it is reset.
 */
#include "connection/websocket_codec.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ws = talvex::ws;

namespace {

using Bytes = std::vector<uint8_t>;

// Four different non-zero bytes, so unmasking with the wrong key byte changes the payload.
// Server-side encoder calls receive this key too, though their output is unmasked.
constexpr ws::MaskKey kMask = {0x11, 0x22, 0x33, 0x44};

// First header bytes: FIN bit and opcode.
constexpr uint8_t kFinText = 0x81, kFinBinary = 0x82, kFinContinuation = 0x80;
// Without the FIN bit 0x80 the message stays open, and continuation frames must follow until one
// has FIN set.
constexpr uint8_t kText = 0x01, kBinary = 0x02, kContinuation = 0x00;
// Control frames carry FIN because they may not be fragmented; error_cases() sends 0x09 and 0x08
// to check that.
constexpr uint8_t kPing = 0x89, kPong = 0x8A, kClose = 0x88;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds a frame by hand with the minimal length form, masked when a key
// is given; independent of the encoder so it can check the decoder.
Bytes frame(uint8_t first, const Bytes &payload, std::optional<ws::MaskKey> mask) {
    // The first byte goes in unchecked, so tests can pass reserved bits or opcodes.
    Bytes out{first};
    uint8_t mask_bit = mask ? 0x80 : 0x00;
    size_t n = payload.size();
    // The second byte holds lengths up to 125 itself; 126 announces a 16-bit length and 127 a
    // 64-bit one, both high byte first. A masked payload of 300 gives 0xFE, 0x01, 0x2C.
    if (n < 126) {
        out.push_back(mask_bit | static_cast<uint8_t>(n));
    } else if (n <= 0xFFFF) {
        out.insert(out.end(),
                   {static_cast<uint8_t>(mask_bit | 126), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    } else {
        out.push_back(mask_bit | 127);
        for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(uint64_t{n} >> shift));
    }
    if (mask) out.insert(out.end(), mask->begin(), mask->end());
    // The key index starts again at 0 in each frame, so every fragment of a message is masked from
    // the first key byte.
    for (size_t i = 0; i < n; ++i) out.push_back(mask ? payload[i] ^ (*mask)[i % 4] : payload[i]);
    return out;
}

Bytes client_frame(uint8_t first, const Bytes &payload) {
    return frame(first, payload, kMask);
}
Bytes server_frame(uint8_t first, const Bytes &payload) {
    return frame(first, payload, std::nullopt);
}

// Neighbouring bytes differ and the values repeat only after 256, so lost or swapped bytes show
// up. The sequence 3, 10, 17 and so on reaches a stray 0x81 at index 18, which is not valid UTF-8,
// so longer runs suit binary messages only.
Bytes patterned(size_t size) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

// An event with its own copy of the payload, so it can outlive the decoder, which is local to
// decode_split. Fields that a kind does not use stay false, 0 or empty, because the comparison
// covers all four.
struct Recorded {
    ws::EventKind kind;
    bool is_text;
    uint16_t code;
    Bytes payload;
    bool operator==(const Recorded &) const = default;
};

// GoogleTest prints a mismatch through this. It shows the payload's size rather than its bytes,
// which may number 65,536.
std::ostream &operator<<(std::ostream &os, const Recorded &r) {
    return os << "{kind " << int(r.kind) << " text " << r.is_text << " code " << r.code << " size " << r.payload.size()
              << "}";
}

Recorded message(std::string_view text) {
    return {ws::EventKind::message, true, 0, bytes(text)};
}
Recorded binary(const Bytes &data) {
    return {ws::EventKind::message, false, 0, data};
}
Recorded ping(std::string_view text) {
    return {ws::EventKind::ping, false, 0, bytes(text)};
}
Recorded pong(std::string_view text) {
    return {ws::EventKind::pong, false, 0, bytes(text)};
}
// The payload is the reason alone; the two bytes of the status code are already taken off.
Recorded closed(uint16_t code, std::string_view reason = "") {
    return {ws::EventKind::close, false, code, bytes(reason)};
}
// The code is the close status that fits the violation, such as 1002 for a protocol error.
Recorded error(uint16_t code) {
    return {ws::EventKind::error, false, code, {}};
}

// Feeds one chunk the way a session loop does: event after event until the
// chunk is used up or more bytes are needed.
void feed_chunk(ws::Decoder &decoder, std::span<const uint8_t> chunk, std::vector<Recorded> &events) {
    while (!chunk.empty()) {
        ws::Event event;
        size_t used = decoder.feed(chunk, event);
        // Guards the subspan below, which is undefined past the end of the chunk. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_LE(used, chunk.size());
        chunk = chunk.subspan(used);
        if (event.kind == ws::EventKind::none) {
            // Only a finished decoder may leave bytes unread without an event.
            EXPECT_TRUE(chunk.empty() || decoder.finished());
            // A finished decoder uses 0 bytes, so going round again with bytes left would loop
            // forever.
            return;
        }
        // The payload is copied before the next feed call, which works on the same decoder.
        events.push_back(
            {event.kind, event.is_text, event.close_code, Bytes(event.payload.begin(), event.payload.end())});
    }
}

// Decodes `stream` cut at the given offsets (ascending).
std::vector<Recorded> decode_split(ws::Role role, const Bytes &stream, const std::vector<size_t> &cuts) {
    ws::Decoder decoder(role);
    std::vector<Recorded> events;
    size_t start = 0;
    // Cuts {2, 5} feed bytes 0-1, then 2-4, and the call after the loop feeds the rest. With no
    // cuts that last call feeds the whole stream at once.
    for (size_t end : cuts) {
        feed_chunk(decoder, std::span(stream).subspan(start, end - start), events);
        start = end;
    }
    feed_chunk(decoder, std::span(stream).subspan(start), events);
    return events;
}

std::vector<Recorded> decode(ws::Role role, const Bytes &stream) {
    return decode_split(role, stream, {});
}

std::vector<Recorded> decode_bytewise(ws::Role role, const Bytes &stream) {
    std::vector<size_t> cuts;
    // Cuts at 1 to size - 1 make every chunk one byte long, so even headers and mask keys arrive
    // in pieces.
    for (size_t i = 1; i < stream.size(); ++i) cuts.push_back(i);
    return decode_split(role, stream, cuts);
}

/* ---------------------------------------------------- RFC 6455 examples */

TEST(WebSocketDecoder, RfcSectionFiveExamples) {
    // 5.7: a single-frame masked text message from a client.
    Bytes masked_hello = {0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58};
    // Unmasking by hand: 0x7f ^ 0x37 is 0x48, 'H'. The fifth byte uses the first key byte again:
    // 0x58 ^ 0x37 is 0x6f, 'o'.
    EXPECT_EQ(decode(ws::Role::server, masked_hello), std::vector{message("Hello")});

    // The server's unmasked forms: single frame, fragmented, ping.
    Bytes hello = {0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f};
    EXPECT_EQ(decode(ws::Role::client, hello), std::vector{message("Hello")});
    Bytes fragmented = {0x01, 0x03, 0x48, 0x65, 0x6c, 0x80, 0x02, 0x6c, 0x6f};
    // The final frame has opcode 0, so the message's text type has to be remembered from its first
    // fragment.
    EXPECT_EQ(decode(ws::Role::client, fragmented), std::vector{message("Hello")});
    Bytes server_ping = {0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f};
    EXPECT_EQ(decode(ws::Role::client, server_ping), std::vector{ping("Hello")});

    // A masked pong from the client.
    Bytes client_pong = {0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58};
    EXPECT_EQ(decode(ws::Role::server, client_pong), std::vector{pong("Hello")});

    // 256 bytes with a 16-bit length; 64 KiB with a 64-bit length, which is
    // exactly the largest message accepted.
    Bytes header256 = {0x82, 0x7E, 0x01, 0x00};
    // 0x7E is 126 with no mask bit, and the two bytes after it, 0x01 0x00, give 256.
    EXPECT_EQ(decode(ws::Role::client, concat({header256, patterned(256)})), std::vector{binary(patterned(256))});
    Bytes header64k = {0x82, 0x7F, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00};
    EXPECT_EQ(decode(ws::Role::client, concat({header64k, patterned(65536)})), std::vector{binary(patterned(65536))});
}

/* --------------------------------------------------- splits and events */

// A client stream that exercises every decoder state: a fragmented text
// message with a ping and a pong between its fragments, a 16-bit length,
// empty frames, a multi-byte character split across fragments, and a Close.
Bytes mixed_client_stream() {
    return concat({
        client_frame(kText, bytes("Hel")), client_frame(kPing, bytes("are you there")),
        client_frame(kContinuation, bytes("lo, ")), client_frame(kPong, {}), client_frame(kContinuation, {}),
        client_frame(kFinContinuation, bytes("w\xC3")),  // ends mid-character: invalid
    });
}

std::vector<Recorded> mixed_client_events() {
    // Control frames are reported at once, ahead of the message they interrupt. That message never
    // appears: 0xC3 starts a two-byte character, and the final fragment ends before its second
    // byte.
    return {ping("are you there"), pong(""), error(ws::kCloseInvalidData)};
}

Bytes long_client_stream() {
    // The first text fragment ends in 0xC3 and the next begins with 0xA9, so the character is
    // whole only once they are joined; checking each frame alone would refuse it. The Close has to
    // come last, since the decoder reads nothing after it. 0x03 0xE8 is 1000.
    return concat({
        client_frame(kText, bytes("caf\xC3")),
        client_frame(kPing, {}),
        client_frame(kFinContinuation, bytes("\xA9")),
        client_frame(kFinBinary, patterned(300)),
        client_frame(kFinBinary, {}),
        client_frame(kBinary, patterned(130)),
        client_frame(kFinContinuation, patterned(2)),
        client_frame(kClose, concat({{0x03, 0xE8}, bytes("bye")})),
    });
}

std::vector<Recorded> long_client_events() {
    // Each fragment was patterned from its own start, so byte 130 is 3 again and patterned(132)
    // would not match.
    Bytes joined = patterned(130);
    Bytes tail = patterned(2);
    joined.insert(joined.end(), tail.begin(), tail.end());
    return {ping(""), message("caf\xC3\xA9"), binary(patterned(300)), binary({}), binary(joined), closed(1000, "bye")};
}

TEST(WebSocketDecoder, EverySplitGivesTheSameEvents) {
    struct Stream {
        Bytes bytes;
        std::vector<Recorded> events;
    };
    const Stream streams[] = {{long_client_stream(), long_client_events()},
                              {mixed_client_stream(), mixed_client_events()}};
    for (const Stream &s : streams) {
        // The uncut stream is checked first and stops the test on failure, as the split results
        // would then tell nothing new.
        ASSERT_EQ(decode(ws::Role::server, s.bytes), s.events);
        EXPECT_EQ(decode_bytewise(ws::Role::server, s.bytes), s.events);
        // The long stream has 494 bytes, so this makes 493 decodes, with a cut between every two
        // neighbouring bytes.
        for (size_t cut = 1; cut < s.bytes.size(); ++cut) {
            ASSERT_EQ(decode_split(ws::Role::server, s.bytes, {cut}), s.events) << "cut at " << cut;
        }
        // Two cuts leave a middle chunk that may begin and end inside the same frame. Steps of 5
        // and 3 keep the number of pairs down.
        for (size_t a = 1; a < s.bytes.size(); a += 5) {
            for (size_t b = a + 1; b < s.bytes.size(); b += 3) {
                ASSERT_EQ(decode_split(ws::Role::server, s.bytes, {a, b}), s.events) << "cuts at " << a << ", " << b;
            }
        }
    }
}

TEST(WebSocketDecoder, FeedStopsAtTheEndOfEachEvent) {
    Bytes first = client_frame(kFinText, bytes("one"));
    Bytes second = client_frame(kPing, bytes("two"));
    Bytes third = client_frame(kFinBinary, {});
    Bytes stream = concat({first, second, third});

    ws::Decoder decoder(ws::Role::server);
    ws::Event event;
    std::span<const uint8_t> rest(stream);
    // The whole rest of the stream is on offer, yet one call takes just one frame: 2 header bytes,
    // 4 key bytes and 3 of payload make 9.
    EXPECT_EQ(decoder.feed(rest, event), first.size());
    EXPECT_EQ(event.kind, ws::EventKind::message);
    rest = rest.subspan(first.size());
    EXPECT_EQ(decoder.feed(rest, event), second.size());
    EXPECT_EQ(event.kind, ws::EventKind::ping);
    rest = rest.subspan(second.size());
    EXPECT_EQ(decoder.feed(rest, event), third.size());
    EXPECT_EQ(event.kind, ws::EventKind::message);
    // A final frame with no payload still completes a message, so an empty message is an event of
    // its own.
    EXPECT_TRUE(event.payload.empty());

    // A header alone is consumed and kept; the event comes with its payload.
    Bytes frame = client_frame(kFinBinary, bytes("xyz"));
    // Six bytes are the two header bytes and the mask key, which leaves the three payload bytes
    // for the next call.
    EXPECT_EQ(decoder.feed(std::span(frame).first(6), event), 6u);
    EXPECT_EQ(event.kind, ws::EventKind::none);
    EXPECT_EQ(decoder.feed(std::span(frame).subspan(6), event), 3u);
    EXPECT_EQ(event.kind, ws::EventKind::message);
    EXPECT_EQ(Bytes(event.payload.begin(), event.payload.end()), bytes("xyz"));
}

TEST(WebSocketDecoder, FinishedAfterCloseOrErrorUntilReset) {
    Bytes hello = client_frame(kFinText, bytes("hi"));
    // The second ender is unmasked, which a server refuses, so the loop covers the end by Close
    // and the end by error.
    const Bytes enders[] = {client_frame(kClose, {}), server_frame(kFinText, bytes("hi"))};
    for (const Bytes &ender : enders) {
        ws::Decoder decoder(ws::Role::server);
        ws::Event event;
        Bytes stream = concat({ender, hello});
        size_t used = decoder.feed(stream, event);
        EXPECT_NE(event.kind, ws::EventKind::none);
        EXPECT_TRUE(decoder.finished());
        // Bytes are left here in both rounds, at least the whole hello frame, so a return of 0
        // means they were refused, not that none were there.
        EXPECT_EQ(decoder.feed(std::span(stream).subspan(used), event), 0u);
        EXPECT_EQ(event.kind, ws::EventKind::none);

        decoder.reset();
        EXPECT_FALSE(decoder.finished());
        EXPECT_EQ(decoder.feed(hello, event), hello.size());
        EXPECT_EQ(event.kind, ws::EventKind::message);
    }

    // reset() also drops a partial frame and a partial message.
    ws::Decoder decoder(ws::Role::server);
    std::vector<Recorded> events;
    // Both frames are 8 bytes long. Feeding 15 of the 16 leaves a message open and its last frame
    // one byte short; without a full reset, the first byte of the hello frame would be taken as
    // that missing byte.
    Bytes partial = concat({client_frame(kText, bytes("ab")), client_frame(kFinContinuation, bytes("cd"))});
    feed_chunk(decoder, std::span(partial).first(partial.size() - 1), events);
    decoder.reset();
    feed_chunk(decoder, hello, events);
    EXPECT_EQ(events, std::vector{message("hi")});
}

/* --------------------------------------------------------------- limits */

TEST(WebSocketDecoder, MessageAndFrameSizeLimits) {
    // One frame: 65,536 is whole, 65,537 is refused from its header alone.
    EXPECT_EQ(decode(ws::Role::server, client_frame(kFinBinary, patterned(65536))),
              std::vector{binary(patterned(65536))});
    Bytes too_big = client_frame(kFinBinary, patterned(65537));
    // 14 bytes are the entire header: 2 fixed, 8 of length and 4 of mask key.
    EXPECT_EQ(decode(ws::Role::server, Bytes(too_big.begin(), too_big.begin() + 14)),
              std::vector{error(ws::kCloseTooBig)});

    // Fragments adding up to 65,536 pass, even with a full-size ping between
    // them; one byte more is refused at the header of the last fragment.
    Bytes control(125, 'p');
    Bytes exact = concat({client_frame(kBinary, patterned(65500)), client_frame(kPing, control),
                          client_frame(kFinContinuation, patterned(36))});
    std::vector<Recorded> events = decode(ws::Role::server, exact);
    ASSERT_EQ(events.size(), 2u);
    // The ping arrives between the fragments and is reported first. Its 125 bytes do not count
    // towards the message, which reaches 65,536 from 65,500 + 36.
    EXPECT_EQ(events[0].kind, ws::EventKind::ping);
    EXPECT_EQ(events[1].payload.size(), 65536u);
    Bytes expected = patterned(65500);
    Bytes tail = patterned(36);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(events[1].payload, expected);

    Bytes over = concat({client_frame(kBinary, patterned(65500)), client_frame(kPing, control),
                         client_frame(kFinContinuation, patterned(37))});
    // Takes off exactly the last fragment's payload, so the stream ends with its complete header.
    // The total it announces is 65,537.
    over.resize(over.size() - 37);  // no payload needed for the verdict
    EXPECT_EQ(decode(ws::Role::server, over), (std::vector{ping(std::string(125, 'p')), error(ws::kCloseTooBig)}));
}

/* ----------------------------------------------------- protocol errors */

struct ErrorCase {
    // Names the case in the failure trace.
    const char *name;
    // The receiving side, so the stream is what the opposite side would have sent.
    ws::Role role;
    Bytes stream;
    uint16_t code;
};

std::vector<ErrorCase> error_cases() {
    const ws::Role server = ws::Role::server, client = ws::Role::client;
    const Bytes key = {0, 0, 0, 0};
    // Completes a hand-written header with its four key bytes. The head must set the mask bit
    // itself, as 0x80 or 0xFE do.
    auto raw = [&](std::initializer_list<uint8_t> head) { return concat({Bytes(head), key}); };
    // Splits the code high byte first: 1004 becomes 0x03 0xEC.
    auto close_with = [&](uint16_t code) {
        return client_frame(kClose, {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)});
    };
    // Lengths must use the shortest form: 0x007D is 125 and fits the second byte, and 0xFFFF fits
    // 16 bits, so both are 1002. A 64-bit length with its top bit clear is well formed, so 2^63-1
    // is merely too big, 1009. Of the texts, C0 80 spells U+0000 in two bytes, ED A0 80 is U+D800,
    // and F4 90 80 80 is U+110000, just past the last code point.
    std::vector<ErrorCase> cases = {
        {"unmasked client frame", server, server_frame(kFinText, bytes("Hello")), 1002},
        {"unmasked empty client frame", server, {0x82, 0x00}, 1002},
        {"masked server frame", client, client_frame(kFinText, bytes("Hello")), 1002},
        {"RSV1", server, raw({0xC1, 0x80}), 1002},
        {"RSV2", server, raw({0xA1, 0x80}), 1002},
        {"RSV3", server, raw({0x91, 0x80}), 1002},
        {"RSV on a server frame", client, {0xC2, 0x00}, 1002},
        {"opcode 3", server, raw({0x83, 0x80}), 1002},
        {"opcode 7", server, raw({0x87, 0x80}), 1002},
        {"opcode 0xB", server, raw({0x8B, 0x80}), 1002},
        {"opcode 0xF", client, {0x8F, 0x00}, 1002},
        {"fragmented ping", server, raw({0x09, 0x80}), 1002},
        {"fragmented close", server, raw({0x08, 0x80}), 1002},
        {"ping of 126 bytes", server, client_frame(kPing, Bytes(126, 'x')), 1002},
        {"continuation without a message", server, client_frame(kFinContinuation, bytes("x")), 1002},
        {"new message inside a message", server,
         concat({client_frame(kText, bytes("a")), client_frame(kFinBinary, bytes("b"))}), 1002},
        {"16-bit length below 126", server, raw({0x82, 0xFE, 0x00, 0x7D}), 1002},
        {"64-bit length below 65,536", server, raw({0x82, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}), 1002},
        {"64-bit length with top bit", server, raw({0x82, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}), 1002},
        {"64-bit length 2^63-1", client, {0x82, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1009},
        {"64-bit length 65,537", server, raw({0x82, 0xFF, 0, 0, 0, 0, 0, 0x01, 0x00, 0x01}), 1009},
        {"close of one byte", server, client_frame(kClose, {0x03}), 1002},
        {"close reason not UTF-8", server, client_frame(kClose, {0x03, 0xE8, 0xFF}), 1007},
        {"text overlong form", server, client_frame(kFinText, {0xC0, 0x80}), 1007},
        {"text surrogate", server, client_frame(kFinText, {0xED, 0xA0, 0x80}), 1007},
        {"text above U+10FFFF", server, client_frame(kFinText, {0xF4, 0x90, 0x80, 0x80}), 1007},
        {"text byte 0xFF", client, server_frame(kFinText, {'a', 0xFF}), 1007},
        {"text ends mid-character", server,
         concat({client_frame(kText, bytes("ok")), client_frame(kFinContinuation, {0xE2, 0x82})}), 1007},
    };
    // 999 and 5000 lie just outside the range of codes. 1005, 1006 and 1015 are reserved for local
    // reporting and may not appear in a frame.
    for (uint16_t code : {0, 999, 1004, 1005, 1006, 1015, 1016, 2999, 5000, 65535}) {
        cases.push_back({"close code not allowed on the wire", server, close_with(code), 1002});
    }
    return cases;
}

TEST(WebSocketDecoder, ProtocolErrorsGiveTheirCloseCodes) {
    for (const ErrorCase &c : error_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Recorded> whole = decode(c.role, c.stream);
        // back() on an empty vector is undefined, so an empty result has to stop the test here.
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(whole.back(), error(c.code));
        // The verdict may not depend on chunking: one byte at a time must give the same events as
        // the stream in one piece.
        EXPECT_EQ(decode_bytewise(c.role, c.stream), whole);
    }
}

TEST(WebSocketDecoder, CloseFramesThatAreAccepted) {
    // A Close without payload is reported as 1005, the very code that is refused when a frame
    // carries it.
    EXPECT_EQ(decode(ws::Role::server, client_frame(kClose, {})), std::vector{closed(ws::kCloseNoStatus)});
    // 3000 and 4999 are the two ends of the range left to libraries and applications. The reason
    // holds a two-byte character, so valid text beyond ASCII has to pass.
    for (uint16_t code : {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 3000, 4999}) {
        Bytes payload = concat({{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)}, bytes("r\xC3\xA9")});
        EXPECT_EQ(decode(ws::Role::client, server_frame(kClose, payload)), std::vector{closed(code, "r\xC3\xA9")});
    }
}

/* --------------------------------------------------------------- encoder */

TEST(WebSocketEncoder, MaskedClientFrameMatchesTheRfc) {
    Bytes out(64);
    size_t size = ws::encode_message(ws::Role::client, true, bytes("Hello"), {0x37, 0xfa, 0x21, 0x3d}, out);
    out.resize(size);
    EXPECT_EQ(out, (Bytes{0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}));

    // The resize above shrank the buffer to 11 bytes; this brings back 64 zeroed ones, so nothing
    // of the first frame can pass for output of the second.
    out.assign(64, 0);
    size = ws::encode_message(ws::Role::server, false, bytes("Hello"), kMask, out);
    out.resize(size);
    // The key passed in leaves no trace: the second byte is 0x05 without the mask bit, and the
    // text is readable.
    EXPECT_EQ(out, (Bytes{0x82, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}));
}

TEST(WebSocketEncoder, RoundTripsThroughTheOtherRole) {
    struct Direction {
        ws::Role sender, receiver;
    };
    const Direction directions[] = {{ws::Role::client, ws::Role::server}, {ws::Role::server, ws::Role::client}};
    struct Size {
        size_t payload;
        uint8_t length_field;  // the 7-bit length of the second byte
    };
    // The sizes sit on both sides of each change of length form: 125 and 126, then 65535 and
    // 65536.
    const Size sizes[] = {{0, 0}, {1, 1}, {125, 125}, {126, 126}, {65535, 126}, {65536, 127}};
    Bytes out(ws::kMaxClientFrameSize);
    for (const Direction &d : directions) {
        for (const Size &s : sizes) {
            for (bool is_text : {false, true}) {
                SCOPED_TRACE(testing::Message() << "size " << s.payload << " text " << is_text << " from client "
                                                << (d.sender == ws::Role::client));
                // A text payload has to be valid UTF-8 or the receiver would answer with an error,
                // hence plain letters there.
                Bytes payload = is_text ? Bytes(s.payload, 'a') : patterned(s.payload);
                // The 0x00 in the key leaves every fourth byte as it was, and the 0xFF inverts
                // every bit of another.
                size_t size = ws::encode_message(d.sender, is_text, payload, {0xA5, 0x00, 0xFF, 0x3C}, out);
                ASSERT_EQ(size, ws::frame_size(d.sender, s.payload));
                EXPECT_EQ(out[1] & 0x7F, s.length_field);
                EXPECT_EQ((out[1] & 0x80) != 0, d.sender == ws::Role::client);
                Bytes frame(out.begin(), out.begin() + size);
                // Cut the way 8,192-byte reads would.
                std::vector<size_t> cuts;
                // The largest client frame, 65,550 bytes, is cut eight times and its last chunk
                // holds 14 bytes. Frames of up to 8,192 bytes are not cut.
                for (size_t at = 8192; at < size; at += 8192) cuts.push_back(at);
                Recorded expected{ws::EventKind::message, is_text, 0, payload};
                EXPECT_EQ(decode_split(d.receiver, frame, cuts), std::vector{expected});
            }
        }
    }
}

TEST(WebSocketEncoder, BufferSizesAndRefusals) {
    EXPECT_EQ(ws::frame_size(ws::Role::server, 65536), ws::kMaxServerFrameSize);
    EXPECT_EQ(ws::frame_size(ws::Role::client, 65536), ws::kMaxClientFrameSize);

    // The spare 16 bytes make room for a frame of 65,537 bytes, so its refusal below comes from
    // the message limit and not from the buffer.
    Bytes out(ws::kMaxClientFrameSize + 16);
    std::span<uint8_t> server_buffer = std::span(out).first(ws::kMaxServerFrameSize);
    std::span<uint8_t> client_buffer = std::span(out).first(ws::kMaxClientFrameSize);
    EXPECT_EQ(ws::encode_message(ws::Role::server, false, patterned(65536), kMask, server_buffer),
              ws::kMaxServerFrameSize);
    EXPECT_EQ(ws::encode_message(ws::Role::client, false, patterned(65536), kMask, client_buffer),
              ws::kMaxClientFrameSize);
    EXPECT_EQ(ws::encode_message(ws::Role::server, false, patterned(65537), kMask, out), 0u);

    // A buffer one byte short refuses the frame at each header form.
    for (size_t payload : {0, 125, 126, 65535, 65536}) {
        for (ws::Role role : {ws::Role::server, ws::Role::client}) {
            size_t need = ws::frame_size(role, payload);
            EXPECT_EQ(ws::encode_message(role, false, patterned(payload), kMask, std::span(out).first(need - 1)), 0u);
            EXPECT_EQ(ws::encode_message(role, false, patterned(payload), kMask, std::span(out).first(need)), need);
        }
    }

    // Control frames carry at most 125 bytes; a lone continuation is refused.
    EXPECT_EQ(ws::encode_pong(ws::Role::server, Bytes(125, 'x'), kMask, out), 127u);
    EXPECT_EQ(ws::encode_pong(ws::Role::server, Bytes(126, 'x'), kMask, out), 0u);
    EXPECT_EQ(ws::encode_frame(ws::Role::server, ws::Opcode::ping, Bytes(126, 'x'), kMask, out), 0u);
    EXPECT_EQ(ws::encode_frame(ws::Role::server, ws::Opcode::continuation, bytes("x"), kMask, out), 0u);
    // Opcode 3 is reserved, so a value outside the known opcodes has to be refused as well.
    EXPECT_EQ(ws::encode_frame(ws::Role::server, static_cast<ws::Opcode>(3), bytes("x"), kMask, out), 0u);
}

TEST(WebSocketEncoder, PongEchoesAPing) {
    Bytes ping_frame = client_frame(kPing, bytes("tick 42"));
    ws::Decoder server(ws::Role::server);
    ws::Event event;
    server.feed(ping_frame, event);
    // The pong below reuses this event's payload, so anything but a ping must stop the test.
    ASSERT_EQ(event.kind, ws::EventKind::ping);

    // Room for the longest header and the largest control payload, enough for any control frame.
    Bytes out(ws::kMaxFrameHeader + ws::kMaxControlPayload);
    size_t size = ws::encode_pong(ws::Role::server, event.payload, kMask, out);
    out.resize(size);
    EXPECT_EQ(decode(ws::Role::client, out), std::vector{pong("tick 42")});
}

TEST(WebSocketEncoder, CloseFrames) {
    Bytes out(ws::kMaxFrameHeader + ws::kMaxControlPayload);
    // The lambda writes into the shared buffer, copies out just the bytes reported as written, and
    // decodes them in the role opposite to the sender's. Had encoding failed, the frame would be
    // empty and give no events, so the comparison would fail too.
    auto round_trip = [&](ws::Role role, uint16_t code, std::string_view reason) {
        size_t size = ws::encode_close(role, code, bytes(reason), kMask, out);
        EXPECT_NE(size, 0u);
        Bytes frame(out.begin(), out.begin() + size);
        return decode(role == ws::Role::client ? ws::Role::server : ws::Role::client, frame);
    };
    EXPECT_EQ(round_trip(ws::Role::server, ws::kCloseNormal, "bye"), std::vector{closed(1000, "bye")});
    EXPECT_EQ(round_trip(ws::Role::client, ws::kCloseTooBig, ""), std::vector{closed(1009)});
    // 123 bytes is the longest reason that fits, because the status code takes 2 of the 125
    // payload bytes.
    EXPECT_EQ(round_trip(ws::Role::client, 4000, std::string(123, 'r')),
              std::vector{closed(4000, std::string(123, 'r'))});

    // No status code: an empty Close, which the peer reads as 1005.
    size_t size = ws::encode_close(ws::Role::server, ws::kCloseNoStatus, {}, kMask, out);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + size), (Bytes{0x88, 0x00}));
    EXPECT_EQ(round_trip(ws::Role::client, ws::kCloseNoStatus, ""), std::vector{closed(ws::kCloseNoStatus)});

    // A reason can only follow a status code, so text without one cannot be put in a frame.
    EXPECT_EQ(ws::encode_close(ws::Role::server, ws::kCloseNoStatus, bytes("x"), kMask, out), 0u);
    EXPECT_EQ(ws::encode_close(ws::Role::server, 1006, {}, kMask, out), 0u);
    EXPECT_EQ(ws::encode_close(ws::Role::server, 999, {}, kMask, out), 0u);
    // 124 + 2 bytes is one over the control payload limit.
    EXPECT_EQ(ws::encode_close(ws::Role::server, 1000, Bytes(124, 'r'), kMask, out), 0u);
    // 0xC3 alone is an unfinished character, so the encoder holds reasons to valid UTF-8 just as
    // the decoder does.
    EXPECT_EQ(ws::encode_close(ws::Role::server, 1000, Bytes{0xC3}, kMask, out), 0u);
    // The frame needs 4 bytes, 2 of header and 2 of status code, and is given 3.
    EXPECT_EQ(ws::encode_close(ws::Role::server, 1000, {}, kMask, std::span(out).first(3)), 0u);
}

}  // namespace
