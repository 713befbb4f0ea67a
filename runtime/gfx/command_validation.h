// Acceptance of a frame of draw commands: every count within its limit and
// every record the renderer will touch inside the buffers. Reads only.
#pragma once

#include <cstdint>

enum : int32_t {
    GFX_ACCEPTED = 0,
    GFX_MISSING_I32_BUFFER = 1,
    GFX_MISSING_F32_BUFFER = 2,
    GFX_INVALID_MAGIC = 3,
    GFX_UNSUPPORTED_VERSION = 4,
    GFX_NEGATIVE_COUNT = 5,
    GFX_EXCESSIVE_COUNT = 6,
    GFX_INVALID_TEXT_SPAN = 7,
    GFX_INVALID_ORDER_REFERENCE = 8,
    GFX_INVALID_CLIP_STACK = 9,
    GFX_INVALID_SPRITE_RUN = 10,
    GFX_INVALID_SPRITE_INSTANCE = 11,
};

// 0 when the frame is accepted, else the first failure found (1 to 11).
int32_t gfx_validate_commands(const int32_t *words, const float *floats);

// The words of a failure for the log line.
const char *gfx_validation_failure_word(int32_t code);
const char *gfx_validation_stage_word(int32_t code);
