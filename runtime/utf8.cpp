// Counting UTF-8 characters by the byte ranges of the Unicode standard.
#include "runtime/utf8.h"

#include <cstddef>

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed sequence starting at `s`, or 0 when the bytes
// there do not start one (the caller then counts a single byte). A NUL
// never matches a continuation range, so the scan stops at the terminator.
size_t well_formed_length(const unsigned char *s) {
    unsigned char b0 = s[0];
    if (b0 < 0x80) return 1;
    if (in_range(b0, 0xC2, 0xDF)) return in_range(s[1], 0x80, 0xBF) ? 2 : 0;

    unsigned char low = 0x80, high = 0xBF;
    size_t length = 0;
    if (b0 == 0xE0) {
        low = 0xA0, length = 3;
    } else if (in_range(b0, 0xE1, 0xEC) || in_range(b0, 0xEE, 0xEF)) {
        length = 3;
    } else if (b0 == 0xED) {
        high = 0x9F, length = 3;
    } else if (b0 == 0xF0) {
        low = 0x90, length = 4;
    } else if (in_range(b0, 0xF1, 0xF3)) {
        length = 4;
    } else if (b0 == 0xF4) {
        high = 0x8F, length = 4;
    } else {
        return 0;
    }
    if (!in_range(s[1], low, high)) return 0;
    for (size_t i = 2; i < length; i++) {
        if (!in_range(s[i], 0x80, 0xBF)) return 0;
    }
    return length;
}

}  // namespace

int32_t utf8_char_count(const char *text) {
    if (text == nullptr) return 0;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    int32_t count = 0;
    while (*s != 0) {
        size_t length = well_formed_length(s);
        s += length == 0 ? 1 : length;
        if (count < INT32_MAX) count++;
    }
    return count;
}
