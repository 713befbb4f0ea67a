// SHA-256 over OpenSSL's SHA256_CTX, which lives on the caller's stack: its
// one-shot functions, unlike the EVP interface, neither allocate nor fail.
// They are deprecated since OpenSSL 3, hence the define before the include.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "runtime/replay/sha256.h"

void sha256_init(Sha256Context *context) {
    SHA256_Init(&context->state);
}

void sha256_update(Sha256Context *context, const void *bytes, size_t count) {
    if (count == 0) return;
    SHA256_Update(&context->state, bytes, count);
}

void sha256_update_u64(Sha256Context *context, uint64_t value) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; i++) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    SHA256_Update(&context->state, bytes, sizeof bytes);
}

uint64_t sha256_byte_count(const Sha256Context *context) {
    // OpenSSL counts message bits in two 32-bit halves.
    uint64_t bits = (static_cast<uint64_t>(context->state.Nh) << 32) | context->state.Nl;
    return bits / 8;
}

void sha256_final(Sha256Context *context, uint8_t digest[kSha256Bytes]) {
    SHA256_Final(digest, &context->state);
}

void sha256_to_hex(const uint8_t digest[kSha256Bytes], char text[kSha256TextBytes]) {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < kSha256Bytes; i++) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    text[2 * kSha256Bytes] = '\0';
}
