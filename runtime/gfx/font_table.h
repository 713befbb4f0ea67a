// The font table: 32 slots, each one TrueType font at one logical size with
// its glyph atlas, and the handles that name them. Game thread only.
#pragma once

#include <SDL3/SDL.h>
#include <stb/stb_truetype.h>

#include <cstddef>
#include <cstdint>

#include "runtime/asset_paths.h"

inline constexpr int32_t kFontSlots = 32;
inline constexpr int32_t kFirstGlyph = 32;  // the printable ASCII bytes 32 ... 126
inline constexpr int32_t kGlyphCount = 95;
inline constexpr uint32_t kFontGenerationMask = 0x1FFFFFF;

struct FontSlot {
    bool live;
    bool retired;         // its generation wrapped: never used again
    uint32_t generation;  // 25 bits, kept when the slot is cleared
    int32_t references;

    uint8_t *bytes;  // the font file, owned by the slot
    size_t length;
    char path[kAssetPathMaxChars + 1];  // resolved
    stbtt_fontinfo info;
    int32_t font_offset;
    int32_t ascent, descent, line_gap;  // font units, from `hhea`

    int32_t logical_size;
    int32_t raster_size;
    int32_t atlas_side;
    float pixel_ratio;  // raster size / logical size
    float scale;        // atlas pixels per font unit
    stbtt_bakedchar glyphs[kGlyphCount];
    SDL_Texture *atlas;
    bool baked;  // at least once since the slot was taken
    bool needs_rebake;
    uint32_t surface_generation;
    uint32_t renderer_generation;
};

FontSlot *font_slots(void);

// (generation & 0x1FFFFFF) << 6 | (slot + 1).
int32_t font_handle(int32_t slot);

// The live slot a handle names, or null: the handle is >= 1, its low six
// bits are 1 ... 32, and the rest equals the slot's generation.
FontSlot *font_slot_of(int32_t handle);

// Empties a slot, keeping its generation and retired flag; frees nothing.
void font_slot_clear(FontSlot *slot);
