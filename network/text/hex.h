// Lowercase hexadecimal text of bytes, as the join link, the session tokens,
// resume credentials and file digests carry them.
#ifndef TALVEX_NETWORK_TEXT_HEX_H
#define TALVEX_NETWORK_TEXT_HEX_H

#include <cstdint>
#include <span>
#include <string>

namespace talvex::net {

// Two lowercase hexadecimal digits per byte, high digit first.
std::string lower_hex(std::span<const uint8_t> bytes);

// The same digits appended to `out` (which the caller may have sized, so a
// secret is not left behind in a freed buffer by a reallocation).
void append_lower_hex(std::string &out, std::span<const uint8_t> bytes);

}  // namespace talvex::net

#endif
