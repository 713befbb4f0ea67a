// WebSocket frame decoder and encoder (RFC 6455, section 5).
//
// The decoder is a two-state machine per frame: it gathers the header (2 to
// 14 bytes, one byte at a time since it is short and may be split anywhere),
// checks it as soon as each part is known, then copies and unmasks the
// payload in whole runs straight into its destination: the reassembly
// buffer for data frames, a small buffer for control frames.
#include "connection/websocket_codec.h"

#include <algorithm>
#include <cstring>

#include "text/utf8.h"

namespace talvex::ws {

namespace {

bool is_control(Opcode opcode) {
    return (static_cast<uint8_t>(opcode) & 0x8) != 0;
}

bool is_known_opcode(uint8_t opcode) {
    switch (opcode) {
        case 0x0:
        case 0x1:
        case 0x2:
        case 0x8:
        case 0x9:
        case 0xA:
            return true;
        default:
            return false;
    }
}

uint64_t read_big_endian(const uint8_t *bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

bool is_utf8(const uint8_t *bytes, size_t length) {
    return talvex::net::is_valid_utf8(bytes, length);
}

}  // namespace

bool is_valid_close_code(uint16_t code) {
    // 1004 is reserved; 1005, 1006 and 1015 stand for conditions and must
    // never be sent; 1012 to 1014 were registered after RFC 6455.
    if (code >= 1000 && code <= 1003) return true;
    if (code >= 1007 && code <= 1014) return true;
    return code >= 3000 && code <= 4999;
}

/* ---------------------------------------------------------------- decoder */

Decoder::Decoder(Role role) : role_(role), message_(std::make_unique_for_overwrite<uint8_t[]>(kMaxMessageSize)) {}

void Decoder::reset() {
    state_ = State::header;
    header_have_ = 0;
    header_need_ = 2;
    frame_size_ = 0;
    frame_have_ = 0;
    in_message_ = false;
    message_size_ = 0;
}

size_t Decoder::feed(std::span<const uint8_t> input, Event &event) {
    event = Event{};
    size_t used = 0;
    while (state_ != State::finished) {
        if (state_ == State::header) {
            if (used == input.size()) break;
            header_[header_have_++] = input[used++];
            if (header_have_ < header_need_) continue;
            if (header_have_ == 2 && !check_first_two_bytes(event)) break;
            if (header_have_ < header_need_) continue;
            if (!header_complete(event)) break;
            // An empty payload completes the frame without further input.
        }
        take_payload(input, used);
        if (frame_have_ < frame_size_) break;
        finish_frame(event);
        if (event.kind != EventKind::none) break;
    }
    return used;
}

// Checks everything the first two header bytes decide and works out how
// long the rest of the header is. Fails early so that, for example, an
// unmasked client frame is refused before its payload is waited for.
bool Decoder::check_first_two_bytes(Event &event) {
    uint8_t b0 = header_[0], b1 = header_[1];
    if (b0 & 0x70) {  // RSV1-3: no extension was negotiated
        fail(event, kCloseProtocolError);
        return false;
    }
    if (!is_known_opcode(b0 & 0x0F)) {
        fail(event, kCloseProtocolError);
        return false;
    }
    fin_ = (b0 & 0x80) != 0;
    opcode_ = static_cast<Opcode>(b0 & 0x0F);
    masked_ = (b1 & 0x80) != 0;
    uint8_t length7 = b1 & 0x7F;

    bool must_be_masked = role_ == Role::server;
    bool ok = masked_ == must_be_masked;
    if (is_control(opcode_)) {
        ok = ok && fin_ && length7 <= kMaxControlPayload;
    } else if (opcode_ == Opcode::continuation) {
        ok = ok && in_message_;
    } else {
        ok = ok && !in_message_;  // a new message before the last one ended
    }
    if (!ok) {
        fail(event, kCloseProtocolError);
        return false;
    }

    header_need_ = 2;
    if (length7 == 126) header_need_ += 2;
    if (length7 == 127) header_need_ += 8;
    if (masked_) header_need_ += 4;
    return true;
}

// Reads the payload length (refusing non-minimal forms and sizes over the
// limits) and sets up the payload state.
bool Decoder::check_length(Event &event) {
    uint8_t length7 = header_[1] & 0x7F;
    uint64_t length = length7;
    if (length7 == 126) {
        length = read_big_endian(&header_[2], 2);
        if (length < 126) {
            fail(event, kCloseProtocolError);
            return false;
        }
    } else if (length7 == 127) {
        length = read_big_endian(&header_[2], 8);
        if ((length >> 63) != 0 || length <= 0xFFFF) {
            fail(event, kCloseProtocolError);
            return false;
        }
    }
    // Control frames are already known to be at most 125 bytes and do not
    // count toward the message they may interrupt.
    bool too_big = length > kMaxMessageSize;
    if (!is_control(opcode_)) too_big = too_big || message_size_ + length > kMaxMessageSize;
    if (too_big) {
        fail(event, kCloseTooBig);
        return false;
    }
    frame_size_ = static_cast<size_t>(length);
    return true;
}

bool Decoder::header_complete(Event &event) {
    if (!check_length(event)) return false;
    if (masked_) std::memcpy(mask_.data(), &header_[header_need_ - 4], 4);
    if (opcode_ == Opcode::text || opcode_ == Opcode::binary) {
        in_message_ = true;
        message_is_text_ = opcode_ == Opcode::text;
        message_size_ = 0;
    }
    frame_have_ = 0;
    header_have_ = 0;
    header_need_ = 2;
    state_ = State::payload;
    return true;
}

// Copies as much of the frame's payload as `input` holds, unmasking it on
// the way. The masking key index follows the byte's offset in the frame.
void Decoder::take_payload(std::span<const uint8_t> input, size_t &used) {
    size_t count = std::min(input.size() - used, frame_size_ - frame_have_);
    uint8_t *dest = is_control(opcode_) ? control_.data() : message_.get() + message_size_;
    dest += frame_have_;
    const uint8_t *src = input.data() + used;
    if (masked_) {
        for (size_t i = 0; i < count; ++i) dest[i] = src[i] ^ mask_[(frame_have_ + i) & 3];
    } else if (count > 0) {
        std::memcpy(dest, src, count);
    }
    frame_have_ += count;
    used += count;
}

void Decoder::finish_frame(Event &event) {
    state_ = State::header;
    switch (opcode_) {
        case Opcode::ping:
        case Opcode::pong:
            event.kind = opcode_ == Opcode::ping ? EventKind::ping : EventKind::pong;
            event.payload = std::span<const uint8_t>(control_.data(), frame_size_);
            return;
        case Opcode::close:
            finish_close(event);
            return;
        default:
            message_size_ += frame_size_;
            if (fin_) finish_message(event);
            return;
    }
}

void Decoder::finish_message(Event &event) {
    in_message_ = false;
    size_t size = message_size_;
    message_size_ = 0;
    if (message_is_text_ && !is_utf8(message_.get(), size)) {
        fail(event, kCloseInvalidData);
        return;
    }
    event.kind = EventKind::message;
    event.is_text = message_is_text_;
    event.payload = std::span<const uint8_t>(message_.get(), size);
}

// A Close payload is empty, or a valid 2-byte code followed by a UTF-8
// reason (RFC 6455, 5.5.1 and 7.4).
void Decoder::finish_close(Event &event) {
    if (frame_size_ == 0) {
        event.kind = EventKind::close;
        event.close_code = kCloseNoStatus;
        state_ = State::finished;
        return;
    }
    uint16_t code = frame_size_ >= 2 ? static_cast<uint16_t>(read_big_endian(control_.data(), 2)) : 0;
    if (!is_valid_close_code(code)) {
        fail(event, kCloseProtocolError);
        return;
    }
    if (!is_utf8(control_.data() + 2, frame_size_ - 2)) {
        fail(event, kCloseInvalidData);
        return;
    }
    event.kind = EventKind::close;
    event.close_code = code;
    event.payload = std::span<const uint8_t>(control_.data() + 2, frame_size_ - 2);
    state_ = State::finished;
}

void Decoder::fail(Event &event, uint16_t code) {
    event = Event{};
    event.kind = EventKind::error;
    event.close_code = code;
    state_ = State::finished;
}

/* ---------------------------------------------------------------- encoder */

size_t frame_size(Role role, size_t payload_size) {
    size_t header = 2;
    if (payload_size > 0xFFFF) {
        header += 8;
    } else if (payload_size >= 126) {
        header += 2;
    }
    if (role == Role::client) header += 4;
    return header + payload_size;
}

size_t encode_frame(Role role, Opcode opcode, std::span<const uint8_t> payload, const MaskKey &mask,
                    std::span<uint8_t> out) {
    uint8_t op = static_cast<uint8_t>(opcode);
    // A lone continuation frame has no message to continue.
    if (!is_known_opcode(op) || opcode == Opcode::continuation) return 0;
    size_t limit = is_control(opcode) ? kMaxControlPayload : kMaxMessageSize;
    size_t size = payload.size();
    if (size > limit) return 0;
    size_t total = frame_size(role, size);
    if (total > out.size()) return 0;

    uint8_t *p = out.data();
    bool masked = role == Role::client;
    *p++ = 0x80 | op;
    uint8_t mask_bit = masked ? 0x80 : 0x00;
    if (size < 126) {
        *p++ = mask_bit | static_cast<uint8_t>(size);
    } else if (size <= 0xFFFF) {
        *p++ = mask_bit | 126;
        for (int shift = 8; shift >= 0; shift -= 8) *p++ = static_cast<uint8_t>(size >> shift);
    } else {
        *p++ = mask_bit | 127;
        uint64_t wide = size;
        for (int shift = 56; shift >= 0; shift -= 8) *p++ = static_cast<uint8_t>(wide >> shift);
    }
    if (masked) {
        std::memcpy(p, mask.data(), 4);
        p += 4;
        for (size_t i = 0; i < size; ++i) p[i] = payload[i] ^ mask[i & 3];
    } else if (size > 0) {
        std::memcpy(p, payload.data(), size);
    }
    return total;
}

size_t encode_message(Role role, bool is_text, std::span<const uint8_t> payload, const MaskKey &mask,
                      std::span<uint8_t> out) {
    return encode_frame(role, is_text ? Opcode::text : Opcode::binary, payload, mask, out);
}

size_t encode_pong(Role role, std::span<const uint8_t> payload, const MaskKey &mask, std::span<uint8_t> out) {
    return encode_frame(role, Opcode::pong, payload, mask, out);
}

size_t encode_close(Role role, uint16_t code, std::span<const uint8_t> reason, const MaskKey &mask,
                    std::span<uint8_t> out) {
    if (code == kCloseNoStatus) {
        if (!reason.empty()) return 0;
        return encode_frame(role, Opcode::close, {}, mask, out);
    }
    if (!is_valid_close_code(code) || reason.size() > kMaxCloseReason) return 0;
    if (!is_utf8(reason.data(), reason.size())) return 0;
    std::array<uint8_t, kMaxControlPayload> body;
    body[0] = static_cast<uint8_t>(code >> 8);
    body[1] = static_cast<uint8_t>(code);
    if (!reason.empty()) std::memcpy(body.data() + 2, reason.data(), reason.size());
    return encode_frame(role, Opcode::close, std::span<const uint8_t>(body.data(), 2 + reason.size()), mask, out);
}

}  // namespace talvex::ws
