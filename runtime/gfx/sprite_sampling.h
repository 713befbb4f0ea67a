// Sharper bakes for magnified sprites. Each drawn instance asks for a
// sampling multiplier (how much larger than its logical size it appears);
// per frame, every sprite keeps the largest ask, and a sprite asked for more
// than it was baked for is baked again at that multiplier. The multiplier
// never shrinks while the sprite lives, and a size that failed is not tried
// again until some other bake of the sprite succeeds.
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_entry.h"

// The magnification of one instance: its drawn size (w x h times the scales)
// over the source size in logical units (0 for the whole sprite). >= 1.
double gfx_sprite_sampling_multiplier(const SpriteEntry *entry, double width, double height, double source_width,
                                      double source_height, double scale_x, double scale_y);

// Notes one instance's multiplier in the frame `serial`.
void gfx_sprite_note_demand(SpriteEntry *entry, double multiplier, uint64_t serial);

// Prepares every live entry used in the frame `serial` for its demand.
void gfx_prepare_frame_demand(uint64_t serial);

// Re-bakes `entry` at multiplier `m` when that is above its own. 1 when
// nothing was needed or the bake succeeded; 0 with a warning otherwise.
int32_t gfx_prepare_sprite_sampling(SpriteEntry *entry, double multiplier);
