// Straight and premultiplied alpha for RGBA pixel buffers (rows of 4-byte
// pixels R, G, B, A, packed), converted in place.
#pragma once

#include <cstdint>

// c -> (c * A + 127) / 255; a fully transparent pixel loses its colour.
void gfx_premultiply_rgba(uint8_t *pixels, int32_t width, int32_t height);

// c -> (c * 255 + A / 2) / A; a fully transparent pixel becomes (0, 0, 0, 0).
void gfx_unpremultiply_rgba(uint8_t *pixels, int32_t width, int32_t height);
