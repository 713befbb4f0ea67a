#include "crypto/sha256.h"

#include <openssl/evp.h>

#include "platform/fault.h"

namespace talvex::net {

std::string sha256_hex(const uint8_t *bytes, size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_length = 0;
    if (EVP_Digest(bytes, length, digest, &digest_length, EVP_sha256(), nullptr) != 1) fatal_fault();
    static const char kHex[] = "0123456789abcdef";
    std::string text(2 * digest_length, '0');
    for (unsigned int i = 0; i < digest_length; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace talvex::net
