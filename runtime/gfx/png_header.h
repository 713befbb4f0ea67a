// A PNG's pixel size read from its header, without decoding the image: the
// eight-byte signature and the IHDR chunk that every PNG starts with.
#pragma once

#include <cstddef>
#include <cstdint>

// The first bytes a PNG's size is read from.
inline constexpr size_t kPngHeaderBytes = 24;

// The width and height of the PNG whose first `length` bytes are `bytes`;
// false when they are not a PNG's signature and IHDR chunk or a side is 0 or
// above 2,147,483,647.
bool png_header_size(const uint8_t *bytes, size_t length, int32_t *width, int32_t *height);

// The same read from the start of the file at `path`; false when it cannot
// be read.
bool png_file_size(const char *path, int32_t *width, int32_t *height);
