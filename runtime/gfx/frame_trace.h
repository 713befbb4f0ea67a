// The frame trace: a 32-bit hash of everything a frame draws, in drawing
// order, that the render contract line and test runs report.
#pragma once

#include <cstdint>

// 0 when the frame is rejected.
uint32_t gfx_frame_trace(const int32_t *words, const float *floats, const uint8_t *bytes);
