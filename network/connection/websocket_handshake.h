// The key exchange of the WebSocket opening handshake (RFC 6455, 4.1-4.2):
// the client's Sec-WebSocket-Key and the server's Sec-WebSocket-Accept.
// Parsing and writing the HTTP heads is left to the connection code.
#ifndef TALVEX_NETWORK_CONNECTION_WEBSOCKET_HANDSHAKE_H
#define TALVEX_NETWORK_CONNECTION_WEBSOCKET_HANDSHAKE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talvex::ws {

// Base64 of the 16-byte nonce, with its "==" padding.
inline constexpr size_t kClientKeyLength = 24;
// Base64 of a 20-byte SHA-1 digest, with its "=" padding.
inline constexpr size_t kAcceptKeyLength = 28;

using ClientKey = std::array<char, kClientKeyLength>;
using AcceptKey = std::array<char, kAcceptKeyLength>;

// True when `key` is the base64 form of exactly 16 bytes: 22 characters of
// the standard alphabet followed by "==". The unused low bits of the last
// character are not checked, so any value that decodes to 16 bytes passes.
// The caller trims the header value's surrounding white space first.
bool is_valid_client_key(std::string_view key);

// Writes base64(SHA-1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")) into
// `out`. Returns false, leaving `out` alone, for a key that
// is_valid_client_key refuses or when the digest fails.
bool compute_accept_key(std::string_view client_key, AcceptKey &out);

// The client's side: its key from 16 random bytes the caller drew, and the
// check of the server's Sec-WebSocket-Accept value against that key.
ClientKey make_client_key(const std::array<uint8_t, 16> &nonce);
bool accept_key_matches(std::string_view client_key, std::string_view accept_value);

}  // namespace talvex::ws

#endif
