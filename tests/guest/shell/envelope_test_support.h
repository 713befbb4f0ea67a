// Helpers for tests of the network envelope: the outbound and event buffers
// as words and hex, and a reference checksum written from the wire rule.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "guest/guest_state.h"

namespace guest_test {

using EnvelopeWords = std::array<int32_t, 36>;

// The outbound bytes as lower-case hex, 288 digits.
inline std::string outbound_hex(void) {
    std::string hex;
    char digits[3];
    for (int32_t byte : network_session_outbound_bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(byte) & 255u);
        hex += digits;
    }
    return hex;
}

// The outbound bytes read back as 36 big-endian words.
inline EnvelopeWords outbound_words(void) {
    EnvelopeWords words{};
    for (size_t w = 0; w < words.size(); ++w) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4; ++b) value = (value << 8) | (network_session_outbound_bytes[4 * w + b] & 255u);
        words[w] = static_cast<int32_t>(value);
    }
    return words;
}

// Writes 36 words big-endian into the event bytes, as the host poll would.
inline void put_event_words(const EnvelopeWords &words) {
    for (size_t w = 0; w < words.size(); ++w) {
        uint32_t value = static_cast<uint32_t>(words[w]);
        for (size_t b = 0; b < 4; ++b) network_session_event_bytes[4 * w + b] = (value >> (24 - 8 * b)) & 255u;
    }
}

// h = 29, then h * 31 + word over words 0..33 and word 35, wrapping.
inline int32_t reference_checksum(const EnvelopeWords &words) {
    uint32_t h = 29;
    for (size_t i = 0; i < 34; ++i) h = h * 31u + static_cast<uint32_t>(words[i]);
    h = h * 31u + static_cast<uint32_t>(words[35]);
    return static_cast<int32_t>(h);
}

inline void reseal(EnvelopeWords &words) {
    words[34] = reference_checksum(words);
}

}  // namespace guest_test
