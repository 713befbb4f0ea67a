// Reading a room's join link into its server address, port and secret, for the
// native client (join_link.h).
#include "client/join_link.h"

#include "lan/ipv4.h"

namespace talvex::net {

namespace {

// Splits a join link into address, port and secret and gives nothing if a single part is wrong.
// parse_join_link cuts the text at the scheme, the marker and the first colon, then hands the
// pieces to parse_ipv4, parse_port and lowercase_secret. The views point into the caller's text;
// the result holds its own copies.
constexpr std::string_view kScheme = "http://";
constexpr std::string_view kSecretMarker = "/#secret=";

std::optional<uint16_t> parse_port(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // Checking after each digit keeps value at 655,359 or less: "65536" reaches 6553 * 10 + 6
        // = 65536 and is rejected.
        if (value > 65535) return std::nullopt;  // also stops any overflow
    }
    if (value == 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::string> lowercase_secret(std::string_view digits) {
    if (digits.size() < kMinSecretDigits || digits.size() > kMaxSecretDigits || digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string lower(digits);
    for (char &c : lower) {
        // Text after the secret, even a space, is rejected here as a non-digit.
        if (!is_hex_digit(c)) return std::nullopt;
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

std::optional<JoinLink> parse_join_link(std::string_view link) {
    if (link.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    std::string_view rest = link.substr(kScheme.size());
    size_t marker = rest.find(kSecretMarker);
    if (marker == std::string_view::npos) return std::nullopt;
    std::string_view authority = rest.substr(0, marker);
    std::string_view digits = rest.substr(marker + kSecretMarker.size());

    size_t colon = authority.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::optional<uint32_t> address = parse_ipv4(authority.substr(0, colon));
    std::optional<uint16_t> port = parse_port(authority.substr(colon + 1));
    std::optional<std::string> secret = lowercase_secret(digits);
    if (!address || !port || !secret) return std::nullopt;
    return JoinLink{std::string(authority), std::move(*secret), Endpoint{*address, *port}};
}

}  // namespace talvex::net
