// Text in the runtime's fonts.
#pragma once

#include <cstdint>

// Draws `length` bytes of text with its line box's top-left at (x, y).
void font_draw_text(int32_t font_handle, const uint8_t *bytes, int32_t length, float x, float y, float r, float g,
                    float b, float a);
