// Bake limits and the checks made before any file is read.
#include "runtime/gfx/sprite_limits.h"

#include <SDL3/SDL.h>
#include <sys/stat.h>

#include "runtime/gfx/env_integer.h"

namespace {

// Decides whether a bake may start, by holding the wanted pixel size and the file's status against
// three limits. The limits are read into a cache once, so a change to the environment has no
// effect until the cache is forgotten. A check does its arithmetic before it touches the file
// system, and stops at the first failure.
struct LimitsCache {
    bool read;
    SpriteLimits limits;
};

LimitsCache g_limits;

}  // namespace

const SpriteLimits &gfx_sprite_limits(void) {
    if (!g_limits.read) {
        g_limits.limits.max_dimension =
            gfx_env_integer("TALVEX_GFX_MAX_SPRITE_DIMENSION", kSpriteDefaultMaxDimension, 1, kSpriteDimensionCeiling);
        g_limits.limits.max_pixels =
            gfx_env_integer("TALVEX_GFX_MAX_SPRITE_PIXELS", kSpriteDefaultMaxPixels, 1, INT32_MAX);
        g_limits.limits.max_file_bytes =
            gfx_env_integer("TALVEX_GFX_MAX_SPRITE_FILE_BYTES", kSpriteDefaultMaxFileBytes, 1, INT32_MAX);
        g_limits.read = true;
    }
    return g_limits.limits;
}

void gfx_sprite_limits_forget(void) {
    // Only the flag is cleared; the old numbers stay until the next gfx_sprite_limits call
    // overwrites them.
    g_limits.read = false;
}

int32_t gfx_check_sprite_limits(const char *path, int32_t raster_width, int32_t raster_height) {
    if (path == nullptr || path[0] == '\0' || raster_width <= 0 || raster_height <= 0) return 0;
    const SpriteLimits &limits = gfx_sprite_limits();
    if (raster_width > limits.max_dimension || raster_height > limits.max_dimension) {
        SDL_Log("gfx_load_sprite: sprite_dimensions_exceeded requested=%dx%d limit=%d", raster_width, raster_height,
                limits.max_dimension);
        return 0;
    }
    // The product is taken in 64 bits because 65,536 x 65,536 does not fit in 32. With the default
    // limit, 16,384 x 1,024 is exactly 16,777,216 and passes, while 16,384 x 1,025 is refused.
    unsigned long long pixels =
        static_cast<unsigned long long>(raster_width) * static_cast<unsigned long long>(raster_height);
    if (pixels > static_cast<unsigned long long>(limits.max_pixels)) {
        SDL_Log("gfx_load_sprite: sprite_pixels_exceeded requested=%llu limit=%d", pixels, limits.max_pixels);
        return 0;
    }
    struct stat info;
    // A file above INT32_MAX bytes stops here whatever the limit is, and is logged as unreadable,
    // not as too large.
    if (stat(path, &info) != 0 || info.st_size < 0 || info.st_size > INT32_MAX) {
        SDL_Log("gfx_load_sprite: sprite_file_unreadable path=%s", path);
        return 0;
    }
    if (info.st_size > limits.max_file_bytes) {
        SDL_Log("gfx_load_sprite: sprite_file_too_large bytes=%llu limit=%d",
                static_cast<unsigned long long>(info.st_size), limits.max_file_bytes);
        return 0;
    }
    return 1;
}
