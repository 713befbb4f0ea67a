/*
 * Gets a PNG's size by comparing its first 16 bytes with fixed ones and decoding the two integers
 * that follow. The file reader only fetches the bytes and passes on the count it got, so every
 * format check sits in the in-memory reader.
 */
#include "runtime/gfx/png_header.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kHeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};  // length 13, type IHDR

// PNG integers are big-endian: 00 00 01 00 gives 256. Each byte is widened before shifting,
// because a plain int would overflow on a top byte of 0x80 or more.
uint32_t big_endian(const uint8_t *bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

}  // namespace

bool png_header_size(const uint8_t *bytes, size_t length, int32_t *width, int32_t *height) {
    if (bytes == nullptr || length < kPngHeaderBytes || width == nullptr || height == nullptr) return false;
    if (memcmp(bytes, kSignature, sizeof kSignature) != 0 || memcmp(bytes + 8, kHeaderChunk, sizeof kHeaderChunk) != 0) {
        return false;
    }
    // The signature takes 8 bytes, the chunk's length and type 8 more, so the width starts at 16
    // and the height at 20.
    uint32_t w = big_endian(bytes + 16);
    uint32_t h = big_endian(bytes + 20);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}

bool png_file_size(const char *path, int32_t *width, int32_t *height) {
    if (path == nullptr) return false;
    FILE *file = fopen(path, "rb");
    if (file == nullptr) return false;
    uint8_t bytes[kPngHeaderBytes];
    size_t read = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    // A file shorter than 24 bytes gives a small `read`, which the length test turns into false.
    return png_header_size(bytes, read, width, height);
}
