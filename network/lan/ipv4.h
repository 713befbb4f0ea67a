// Dotted-decimal IPv4 text, parsed and printed in one strict form.
//
// An address travels as a uint32_t in host byte order whose most
// significant byte is the first number of the dotted text, the same form
// the C interface uses (0 is 0.0.0.0).
#ifndef TALVEX_NET_LAN_IPV4_H
#define TALVEX_NET_LAN_IPV4_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvex::net {

// Accepts exactly four numbers of 1 to 3 decimal digits, each at most 255,
// without leading zeros (a lone "0" is fine), separated by single dots,
// with nothing before or after. Anything else gives nullopt.
std::optional<uint32_t> parse_ipv4(std::string_view text);

// The canonical dotted form, e.g. "192.168.1.20"; parse_ipv4 reads it back.
std::string format_ipv4(uint32_t address);

// Builds an address from its four numbers, first number first.
constexpr uint32_t make_ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return uint32_t{a} << 24 | uint32_t{b} << 16 | uint32_t{c} << 8 | uint32_t{d};
}

}  // namespace talvex::net

#endif
