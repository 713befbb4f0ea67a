// Sec-WebSocket-Key checks and the Sec-WebSocket-Accept digest, with SHA-1
// and base64 from OpenSSL's libcrypto.
#include "connection/websocket_handshake.h"

#include <cstring>

#include <openssl/evp.h>

namespace talvex::ws {

namespace {

// The fixed GUID of RFC 6455, section 1.3.
constexpr std::string_view kHandshakeGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

bool is_base64_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

bool is_valid_client_key(std::string_view key) {
    if (key.size() != kClientKeyLength) return false;
    for (size_t i = 0; i < kClientKeyLength - 2; ++i) {
        if (!is_base64_char(key[i])) return false;
    }
    return key.substr(kClientKeyLength - 2) == "==";
}

bool compute_accept_key(std::string_view client_key, AcceptKey &out) {
    if (!is_valid_client_key(client_key)) return false;

    // The key has a fixed length, so key and GUID fit one stack buffer.
    unsigned char input[kClientKeyLength + kHandshakeGuid.size()];
    std::memcpy(input, client_key.data(), kClientKeyLength);
    std::memcpy(input + kClientKeyLength, kHandshakeGuid.data(), kHandshakeGuid.size());

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    if (EVP_Digest(input, sizeof input, digest, &digest_size, EVP_sha1(), nullptr) != 1 || digest_size != 20) {
        return false;
    }
    unsigned char text[kAcceptKeyLength + 1];  // EVP_EncodeBlock adds a NUL
    if (EVP_EncodeBlock(text, digest, 20) != static_cast<int>(kAcceptKeyLength)) return false;
    std::memcpy(out.data(), text, kAcceptKeyLength);
    return true;
}

ClientKey make_client_key(const std::array<uint8_t, 16> &nonce) {
    unsigned char text[kClientKeyLength + 1];  // EVP_EncodeBlock adds a NUL
    EVP_EncodeBlock(text, nonce.data(), static_cast<int>(nonce.size()));
    ClientKey key;
    std::memcpy(key.data(), text, kClientKeyLength);
    return key;
}

bool accept_key_matches(std::string_view client_key, std::string_view accept_value) {
    AcceptKey expected;
    if (!compute_accept_key(client_key, expected)) return false;
    return accept_value == std::string_view(expected.data(), expected.size());
}

}  // namespace talvex::ws
