// SHA-256 digests in hexadecimal: the room checks a file request's query
// against its file's digest.
#ifndef TALVEX_NETWORK_CRYPTO_SHA256_H
#define TALVEX_NETWORK_CRYPTO_SHA256_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvex::net {

// SHA-256 of the bytes as 64 lowercase hexadecimal digits (OpenSSL).
std::string sha256_hex(const uint8_t *bytes, size_t length);

}  // namespace talvex::net

#endif
