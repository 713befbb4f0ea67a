// Baking a sprite entry: its image rasterised at the size the display
// density and the entry's sampling multiplier ask for, and stored into an
// atlas page. A failed bake never disturbs an entry's current image.
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_entry.h"

inline constexpr int32_t kSpriteMaxRasterSide = 65536;

// One axis of a bake size: ceil(num * length * multiplier / den), at most
// 65,536; 0 for a length below 1. A ratio with num or den below 1 reads as
// 1/1, a multiplier below 1 or not finite as 1.
int32_t gfx_sprite_raster_size(int32_t length, int64_t num, int64_t den, double multiplier);

// The raster size of a logical size at the current sprite raster ratio.
void gfx_sprite_raster_size_now(int32_t logical_width, int32_t logical_height, double multiplier, int32_t *width,
                                int32_t *height);

// What a bake of a logical size is made at. The screen asks for the raster
// size at the current ratio and `multiplier` (`required`). When that breaks
// the pixel or dimension limit the bake caps itself where the screen gains
// nothing, or least, from more pixels: a raster file enlarged past its own
// pixels is baked at them (enlarging adds none; the renderer's filter
// magnifies it as well), else the multiplier is lowered, not below 1, to
// the largest whose bake fits. `width` x `height` is the bake; it still
// breaks the limits when nothing fits them, and the limits check refuses it.
struct SpriteBakeSize {
    int32_t required_width, required_height;
    int32_t width, height;
};
SpriteBakeSize gfx_sprite_bake_size(const char *path, int32_t logical_width, int32_t logical_height,
                                    double multiplier);

// Bakes `entry` from the SVG or raster file at `path` (resolved) at its
// logical size, and stores it. 1/0.
int32_t bake_svg_to_rgba_sized(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height);

// Readies a new entry for a bake at its first use instead of baking it now:
// the checks a bake makes before it rasterises (the limits at the size it
// would be baked at now and, for an SVG, that the document loads with a
// size) and, when they pass, the logical size and file time recorded and
// the bake left pending. A failure logs as a failed bake does. 1/0.
int32_t gfx_sprite_defer_bake(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height);

// Whether the entry has ever been baked: a store sets its raster size.
inline bool gfx_sprite_has_image(const SpriteEntry *entry) {
    return entry->raster_width > 0 && entry->raster_height > 0;
}

// What a bake hands to the store besides the pixels.
struct SpriteBakeResult {
    int32_t required_width, required_height;
    SpriteSourceFacts source;
    uint64_t modification_time;  // the file's, taken before it was read
};

// Places and uploads `pixels` (premultiplied, width x height, from SDL's
// allocator and freed here with SDL_free in every case) for `entry`. 1/0.
int32_t gfx_store_sprite(SpriteEntry *entry, const char *path, int32_t logical_width, int32_t logical_height,
                         uint8_t *pixels, int32_t width, int32_t height, const SpriteBakeResult &bake);

// The optional preparation log line of a store.
void gfx_log_sprite_preparation(const SpriteEntry *entry, const char *path, bool replace);

// Called after a bake decoded its file and before it stores the pixels
// (tests use it to change the file in between); null for none.
void gfx_sprite_bake_set_decoded_hook(void (*hook)(const char *path));
