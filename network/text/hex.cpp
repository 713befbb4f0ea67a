// Lowercase hexadecimal text of bytes (hex.h).
#include "text/hex.h"

namespace talvex::net {

// Writes bytes as hexadecimal, high four bits first, so 0x3F becomes "3f"; lower_hex reserves two
// characters per byte and leaves the digits to append_lower_hex.
void append_lower_hex(std::string &out, std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
}

std::string lower_hex(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    append_lower_hex(text, bytes);
    return text;
}

}  // namespace talvex::net
