// Strict UTF-8 checks (utf8.h).
#include "text/utf8.h"

namespace talvex::net {

// Checks UTF-8 one character at a time. The lead byte fixes how many bytes must follow and may
// narrow the second byte's range, while prefix grows with each byte accepted. is_valid_utf8 steps
// from character to character and stops at the first failure.
size_t utf8_sequence_length(const uint8_t *bytes, size_t left, size_t &prefix) {
    uint8_t lead = bytes[0];
    prefix = 1;
    if (lead < 0x80) return 1;
    size_t extra;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    for (size_t k = 1; k <= extra; ++k) {
        // A character cut off by the end fails, but prefix keeps what was accepted: E2 82 alone
        // gives 0 with prefix 2.
        if (k >= left) return 0;
        uint8_t b = bytes[k];
        bool ok = k == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
        if (!ok) return 0;
        prefix = k + 1;
    }
    return extra + 1;
}

bool is_valid_utf8(const uint8_t *bytes, size_t length) {
    size_t i = 0;
    while (i < length) {
        size_t prefix;
        size_t n = utf8_sequence_length(bytes + i, length - i, prefix);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace talvex::net
