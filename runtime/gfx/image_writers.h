// PNG and BMP files of a 32-bit image, written without an image library.
//
// Pixels are rows from top to bottom, four bytes per pixel in the order blue,
// green, red, alpha, without padding between rows.
//
// The PNG is one IHDR, one IDAT and one IEND chunk. The IDAT holds a zlib
// stream of stored (uncompressed) deflate blocks: a capture is written once
// and must not cost a frame's time, so it is not compressed. Every row has
// filter byte 0.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 as PNG uses it: reflected polynomial 0xEDB88320, all-ones start
// value, inverted at the end.
uint32_t png_crc32(const uint8_t *data, size_t size);

// Adler-32 of a zlib stream, continued from `adler` (1 for a fresh stream).
uint32_t adler32_update(uint32_t adler, const uint8_t *data, size_t size);

// Size of the PNG file of a width × height image; 0 when it cannot be
// written: a side not above 0, or raw data or zlib stream over 4 GiB − 1.
size_t png_file_size(int32_t width, int32_t height);

// Encodes the PNG file into `out` of `capacity` bytes (at least
// png_file_size). 1 on success, 0 when refused.
int32_t encode_png_rgba(int32_t width, int32_t height, const uint8_t *pixels, uint8_t *out, size_t capacity);

// Writes the PNG file. 1 on success; 0 for a missing or empty path, a
// refused size, no pixels or no memory. When the file cannot be created or a
// write or the close fails, the partial file is deleted and the result is 0.
int32_t write_png_rgba(const char *path, int32_t width, int32_t height, const uint8_t *pixels);

inline constexpr size_t kBmpHeaderBytes = 54;

// Fills the 54-byte BMP header (file header and 40-byte information header)
// of a 32-bit top-down image. 0 when a side is not above 0 or the file would
// reach 4 GiB, whose size the header cannot state.
int32_t encode_bmp_header(int32_t width, int32_t height, uint8_t header[kBmpHeaderBytes]);

// Writes the BMP file: the header, then the pixels as given. 1 on success;
// 0 for a missing or empty path, a refused size, no pixels or a file that
// cannot be created. A failed write closes the file and gives 0; the file is
// left in place.
int32_t write_bmp_bgra(const char *path, int32_t width, int32_t height, const uint8_t *pixels);
