// Parsing and printing dotted-decimal IPv4 addresses (ipv4.h).
#include "lan/ipv4.h"

namespace talvex::net {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one number of the dotted form at text[*pos], moving *pos past it.
std::optional<uint32_t> parse_octet(std::string_view text, size_t *pos) {
    size_t start = *pos;
    uint32_t value = 0;
    // Stopping after three digits keeps value at 999 or less, so it cannot overflow. A fourth
    // digit stays unread, and parse_ipv4 then fails on it where it expects a dot or the end.
    while (*pos < text.size() && *pos - start < 3 && is_digit(text[*pos])) {
        value = value * 10 + static_cast<uint32_t>(text[*pos] - '0');
        (*pos)++;
    }
    size_t digits = *pos - start;
    if (digits == 0) return std::nullopt;
    if (digits > 1 && text[start] == '0') return std::nullopt;  // "01", "001"
    if (value > 255) return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint32_t> parse_ipv4(std::string_view text) {
    uint32_t address = 0;
    size_t pos = 0;
    for (int i = 0; i < 4; i++) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            pos++;
        }
        std::optional<uint32_t> octet = parse_octet(text, &pos);
        if (!octet) return std::nullopt;
        address = address << 8 | *octet;
    }
    if (pos != text.size()) return std::nullopt;  // trailing bytes, a 4th digit
    return address;
}

std::string format_ipv4(uint32_t address) {
    std::string text;
    text.reserve(15);
    // The shift has to be signed: the loop ends when it drops from 0 to -8, where an unsigned one
    // would wrap round and go on.
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) text += '.';
        text += std::to_string((address >> shift) & 0xFF);
    }
    return text;
}

}  // namespace talvex::net
