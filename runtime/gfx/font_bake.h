// Baking a font slot's glyph atlas at the current font raster ratio.
#pragma once

#include <cstdint>

// Bakes the 95 printable ASCII glyphs of slot `index` into a new atlas
// texture. On success the slot takes the texture and its glyph data, sizes,
// ratio, scale and the current surface and renderer generations, and its
// rebuild mark is cleared; on failure the slot keeps what it had.
bool font_bake(int32_t index);
