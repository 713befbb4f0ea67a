// The join link a room hands out, as the native client reads it:
//
//     http://<IPv4 address>:<port>/#secret=<32 to 128 hexadecimal digits>
//
// The link carries the room secret, so it must never be logged.
#ifndef TALVEX_NETWORK_CLIENT_JOIN_LINK_H
#define TALVEX_NETWORK_CLIENT_JOIN_LINK_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/socket.h"

namespace talvex::net {

struct JoinLink {
    // The text between "http://" and "/#secret=" exactly as written: it
    // becomes the Host and Origin of the client's opening request.
    std::string authority;
    // The secret digits in lowercase, not decoded.
    std::string secret_text;
    Endpoint server;
};

inline constexpr size_t kMinSecretDigits = 32;
inline constexpr size_t kMaxSecretDigits = 128;

// Returns nothing unless the link has the form above: a dotted-decimal
// address (parse_ipv4), a decimal port 1 to 65,535 (one leading '+' allowed,
// leading zeros too) and an even number of secret digits.
std::optional<JoinLink> parse_join_link(std::string_view link);

}  // namespace talvex::net

#endif
