// The sprite table: a growable array of sprite entries found by handle, with
// loading shared by resolved path and logical size, and release by reference
// count. Game thread only.
//
// Configuration, read from the environment:
//   TALVEX_GFX_MAX_SPRITES   slot limit, 0 = none of its own (1,048,575);
//                            read on first use, again after shut-down
//   TALVEX_GFX_LOG_SPRITES   begins with 1: log loads and preparations;
//                            read once per process
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_entry.h"

// Loads, or shares, the image at `path` (an asset path) drawn at
// logical_width x logical_height. The sprite's handle, or 0. A new sprite is
// checked now (path, limits, an SVG's document) and baked at its first draw.
int32_t gfx_load_sprite(const char *path, int32_t logical_width, int32_t logical_height);

// Drops one reference; the last one frees the slot for its next generation.
void gfx_release_sprite(int32_t handle);

// The live entry a handle names, or null.
SpriteEntry *gfx_sprite_lookup(int32_t handle);

// The handle of an entry of the table; 0 for any other entry.
int32_t gfx_sprite_handle_of(const SpriteEntry *entry);

// Grows the table to at least `wanted` entries within the slot limit. 1/0.
int32_t gfx_reserve_sprite_slots(int64_t wanted);

// Marks every live entry with a logical size for a re-bake before its next use.
void gfx_mark_sprites_for_rebake(void);

// Entries 0 .. capacity - 1 in slot order; the live count.
int32_t gfx_sprite_capacity(void);
SpriteEntry *gfx_sprite_slot(int32_t slot);
int32_t gfx_sprite_live_count(void);

// The slot limit in force (1 .. 1,048,575) and the value the variable gave.
int32_t gfx_sprite_slot_limit(void);
int32_t gfx_sprite_limit_setting(void);

// Whether sprite logging is on.
bool gfx_sprite_logging(void);

// Frees every entry and the table; the limits return to unread.
void gfx_sprite_table_shutdown(void);

// Helpers for the loader: the lowest free slot or -1; a live-count step;
// clearing an entry down to its generation and retired flag.
int32_t gfx_sprite_free_slot(void);
void gfx_sprite_count_loaded(void);
void gfx_sprite_clear_entry(SpriteEntry *entry);

// Whether the entry's recorded region still lies on its page: the page
// exists and still has the texture the entry was stored with.
bool gfx_sprite_owns_region(const SpriteEntry *entry);
