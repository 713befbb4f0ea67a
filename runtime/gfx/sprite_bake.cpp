// Bake sizes and the bake of one entry: limits, format by name, decode.
#include "runtime/gfx/sprite_bake.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/gfx/file_time.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/pixel_alpha.h"
#include "runtime/gfx/png_decode.h"
#include "runtime/gfx/sprite_limits.h"
#include "runtime/gfx/svg_rasterizer.h"

namespace {

std::atomic<void (*)(const char *)> g_decoded_hook{nullptr};

bool named_svg(const char *path) {
    size_t length = strlen(path);
    return length >= 4 && SDL_strcasecmp(path + length - 4, ".svg") == 0;
}

double usable_multiplier(double multiplier) {
    return std::isfinite(multiplier) && multiplier >= 1.0 ? multiplier : 1.0;
}

void log_failed_bake(const char *path, int32_t logical_width, int32_t logical_height, int32_t width, int32_t height) {
    SDL_Log("gfx_load_sprite: failed to bake %s at logical=%dx%d raster=%dx%d", path, logical_width, logical_height,
            width, height);
}

bool rasterize_svg(const char *path, int32_t width, int32_t height, uint8_t **pixels, SpriteSourceFacts *facts) {
    if (!svg_rasterize_file(path, width, height, pixels)) {
        fprintf(stderr, "bake_svg_to_rgba_sized: failed to parse %s\n", path);
        return false;
    }
    gfx_premultiply_rgba(*pixels, width, height);
    *facts = SpriteSourceFacts{};
    return true;
}

}  // namespace

int32_t gfx_sprite_raster_size(int32_t length, int64_t num, int64_t den, double multiplier) {
    if (length < 1) return 0;
    if (num < 1 || den < 1) num = den = 1;
    double size =
        std::ceil(static_cast<double>(num) * length * usable_multiplier(multiplier) / static_cast<double>(den));
    return size > kSpriteMaxRasterSide ? kSpriteMaxRasterSide : static_cast<int32_t>(size);
}

void gfx_sprite_raster_size_now(int32_t logical_width, int32_t logical_height, double multiplier, int32_t *width,
                                int32_t *height) {
    int64_t num = 0;
    int64_t den = 0;
    gfx_hook_sprite_raster_ratio(&num, &den);
    *width = gfx_sprite_raster_size(logical_width, num, den, multiplier);
    *height = gfx_sprite_raster_size(logical_height, num, den, multiplier);
}

int32_t bake_svg_to_rgba_sized(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height) {
    if (entry == nullptr || path == nullptr) return 0;
    SpriteBakeResult bake = {};
    gfx_sprite_raster_size_now(logical_width, logical_height, entry->sampling_multiplier, &bake.required_width,
                               &bake.required_height);
    int32_t rw = bake.required_width;
    int32_t rh = bake.required_height;
    if (!gfx_check_sprite_limits(path, rw, rh)) return 0;

    // Taken before the file is read: a change made while the bake runs then
    // still differs from the recorded time, and hot reload picks it up.
    bake.modification_time = gfx_file_mtime_ns(path);

    uint8_t *pixels = nullptr;
    bool baked = named_svg(path) ? rasterize_svg(path, rw, rh, &pixels, &bake.source)
                                 : bake_raster_to_rgba_sized(path, rw, rh, &pixels, &bake.source) != 0;
    if (!baked) {
        log_failed_bake(path, logical_width, logical_height, rw, rh);
        return 0;
    }
    if (void (*hook)(const char *) = g_decoded_hook.load()) hook(path);
    return gfx_store_sprite(entry, path, logical_width, logical_height, pixels, rw, rh, bake);
}

int32_t gfx_sprite_defer_bake(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height) {
    if (entry == nullptr || path == nullptr) return 0;
    int32_t rw = 0;
    int32_t rh = 0;
    gfx_sprite_raster_size_now(logical_width, logical_height, entry->sampling_multiplier, &rw, &rh);
    if (!gfx_check_sprite_limits(path, rw, rh)) return 0;
    uint64_t modification_time = gfx_file_mtime_ns(path);
    double document_width = 0;
    double document_height = 0;
    if (named_svg(path) && !svg_document_size(path, &document_width, &document_height)) {
        fprintf(stderr, "bake_svg_to_rgba_sized: failed to parse %s\n", path);
        log_failed_bake(path, logical_width, logical_height, rw, rh);
        return 0;
    }
    entry->logical_width = logical_width;
    entry->logical_height = logical_height;
    entry->modification_time = modification_time;
    entry->rebake_pending = 1;
    return 1;
}

void gfx_sprite_bake_set_decoded_hook(void (*hook)(const char *path)) {
    g_decoded_hook.store(hook);
}
