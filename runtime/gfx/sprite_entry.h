// One sprite: an image file baked at a pixel size that follows the display
// density, packed into an atlas page, and named by a 32-bit handle:
// (generation & 0x7FF) << 20 | (slot + 1), 0 = none.
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_source.h"

struct SDL_Texture;

inline constexpr int32_t kSpriteSlotBits = 20;
inline constexpr int32_t kSpriteSlotMask = 0xFFFFF;
inline constexpr int32_t kSpriteGenerationMask = 0x7FF;
inline constexpr int32_t kSpriteMaxSlots = 1048575;

struct SpriteEntry {
    char *path;  // resolved absolute path, owned; null for the fallback sprite
    int32_t raster_width, raster_height;
    int32_t logical_width, logical_height;
    int32_t required_width, required_height;
    SpriteSourceFacts source;
    double sampling_multiplier;  // >= 1, only grows while the entry lives
    double frame_demand;         // largest multiplier asked in the frame `demand_stamp`
    uint64_t demand_stamp;
    int32_t failed_raster_width, failed_raster_height;  // the size of the last bake that failed
    uint64_t prepared_bytes;
    int32_t page_index;  // -1 when none
    int32_t cell_x, cell_y;
    int32_t region_x, region_y, region_width, region_height;  // reserved area, border included
    float tex_left, tex_top, tex_right, tex_bottom;
    uint64_t modification_time;  // nanoseconds, of the file at the last bake; 0 when unknown
    SDL_Texture *page_texture;   // not owned; null after the renderer lost its resources
    int32_t live;
    int32_t reference_count;
    int32_t rebake_pending;
    int32_t generation;  // 0..2047, survives release
    uint32_t surface_generation, renderer_generation;
    int32_t retired;  // generation wrapped: never given out again
};

inline int32_t sprite_handle(int32_t slot, int32_t generation) {
    return ((generation & kSpriteGenerationMask) << kSpriteSlotBits) | (slot + 1);
}
