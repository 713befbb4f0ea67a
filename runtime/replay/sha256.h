// SHA-256 (FIPS 180-4) for the replay's digests, over OpenSSL libcrypto.
// The running digest lives in the caller's frame: nothing is allocated and
// no operation can fail. Digests travel as 64 lowercase hexadecimal digits.
#pragma once

#include <openssl/sha.h>

#include <cstddef>
#include <cstdint>

struct Sha256Context {
    SHA256_CTX state;
};

inline constexpr size_t kSha256Bytes = 32;
inline constexpr size_t kSha256TextBytes = 65;  // 64 digits and a NUL

void sha256_init(Sha256Context *context);
void sha256_update(Sha256Context *context, const void *bytes, size_t count);
// Absorbs the 8 bytes of `value`, least significant first.
void sha256_update_u64(Sha256Context *context, uint64_t value);
// Bytes absorbed since sha256_init.
uint64_t sha256_byte_count(const Sha256Context *context);
// Completes the message; the context is spent afterwards.
void sha256_final(Sha256Context *context, uint8_t digest[kSha256Bytes]);
// Two lowercase digits per byte ("%02x"), then a NUL.
void sha256_to_hex(const uint8_t digest[kSha256Bytes], char text[kSha256TextBytes]);
