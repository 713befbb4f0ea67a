// SHA-256 digests in hexadecimal, through OpenSSL.
#include "crypto/sha256.h"

#include <openssl/evp.h>

#include "platform/fault.h"
#include "text/hex.h"

namespace talvex::net {

// Hashes the bytes with one OpenSSL call and spells out only as many digest bytes as it reports; a
// failed digest goes to fatal_fault, not to the caller.
std::string sha256_hex(const uint8_t *bytes, size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_length = 0;
    if (EVP_Digest(bytes, length, digest, &digest_length, EVP_sha256(), nullptr) != 1) fatal_fault();
    return lower_hex(std::span<const uint8_t>(digest, digest_length));
}

}  // namespace talvex::net
