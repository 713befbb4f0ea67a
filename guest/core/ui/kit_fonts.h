// The kit's font ladder, largest to smallest: title, heading, label, body,
// small (handles in kit.fonts.*).
#pragma once

#include <cstdint>

// The nominal size of a kit font: 30 small, 40 label, 54 heading, 88 title,
// 38 for body and any other handle.
float kit_font_size(int32_t font);
// The next smaller kit font; small for body, small and any other handle.
int32_t kit_font_step_down(int32_t font);
