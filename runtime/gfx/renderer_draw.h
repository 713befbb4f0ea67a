// Drawing one accepted frame of draw commands: the sprites' frame demand,
// the clear, the commands in the guest's order (or by category without an
// order list), then the overlay and the present of a complete frame.
#pragma once

#include <cstdint>

void renderer_draw_frame(const int32_t *words, const float *floats, const uint8_t *bytes, uint64_t serial);

// Fills one rect {x, y, w, h, r, g, b, a} on its own (nothing for w or h <= 0).
void renderer_fill_rect(const float *rect);
