// The checks before a sprite bake: the required pixel size and the file
// against three limits read from the environment on first use (kept until
// graphics shut down):
//   TALVEX_GFX_MAX_SPRITE_DIMENSION   16,384     clamped to 1..65,536
//   TALVEX_GFX_MAX_SPRITE_PIXELS      16,777,216 clamped to 1..2,147,483,647
//   TALVEX_GFX_MAX_SPRITE_FILE_BYTES  67,108,864 clamped to 1..2,147,483,647
#pragma once

#include <cstdint>

struct SpriteLimits {
    int32_t max_dimension;
    int32_t max_pixels;
    int32_t max_file_bytes;
};

inline constexpr int32_t kSpriteDefaultMaxDimension = 16384;
inline constexpr int32_t kSpriteDimensionCeiling = 65536;
inline constexpr int32_t kSpriteDefaultMaxPixels = 16777216;
inline constexpr int32_t kSpriteDefaultMaxFileBytes = 67108864;

// The limits in force, read from the environment when unread.
const SpriteLimits &gfx_sprite_limits(void);

// Returns the limits to unread, so the next check reads them again.
void gfx_sprite_limits_forget(void);

// 1 when a bake of `path` at raster_width x raster_height may go ahead; 0
// (with its log line, except for an empty path or size) otherwise. Checks
// in order: size, dimension, pixel count, the file's status, its size.
int32_t gfx_check_sprite_limits(const char *path, int32_t raster_width, int32_t raster_height);
