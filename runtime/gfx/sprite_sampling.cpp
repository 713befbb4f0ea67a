// Sampling multipliers, frame demand and re-bakes at a higher multiplier.
#include "runtime/gfx/sprite_sampling.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_table.h"

// Turns the size at which sprites are drawn into bakes at a higher resolution. Each instance's
// multiplier is noted on its entry under the frame's serial, and the frame preparation bakes for
// the largest one noted. It must therefore run after the notes and with the same serial. An ask at
// or below the entry's present multiplier returns at once without a bake.
double gfx_sprite_sampling_multiplier(const SpriteEntry *entry, double width, double height, double source_width,
                                      double source_height, double scale_x, double scale_y) {
    if (entry == nullptr || entry->logical_width <= 0 || entry->logical_height <= 0) return 1.0;
    double base_width = source_width > 0 ? std::fabs(source_width) : entry->logical_width;
    double base_height = source_height > 0 ? std::fabs(source_height) : entry->logical_height;
    // The more magnified axis wins: a 32 x 32 sprite drawn 64 x 48 at scale 1.5 gives max(96/32,
    // 72/32) = 3. Mirrored draws with negative sizes count by their absolute size.
    double m = std::max(std::fabs(width * scale_x) / base_width, std::fabs(height * scale_y) / base_height);
    return std::isfinite(m) && m >= 1.0 ? m : 1.0;
}

void gfx_sprite_note_demand(SpriteEntry *entry, double multiplier, uint64_t serial) {
    if (entry == nullptr) return;
    // The first note of a frame starts again from 1.0, so an earlier frame's peak does not linger.
    // Asks of 1.5, 3 and 2 in one frame leave 3.
    if (entry->demand_stamp != serial) {
        entry->demand_stamp = serial;
        entry->frame_demand = 1.0;
    }
    entry->frame_demand = std::max(entry->frame_demand, multiplier);
}

void gfx_prepare_frame_demand(uint64_t serial) {
    for (int32_t slot = 0; slot < gfx_sprite_capacity(); slot++) {
        SpriteEntry *entry = gfx_sprite_slot(slot);
        if (entry->live && entry->demand_stamp == serial) gfx_prepare_sprite_sampling(entry, entry->frame_demand);
    }
}

int32_t gfx_prepare_sprite_sampling(SpriteEntry *entry, double multiplier) {
    if (entry == nullptr || entry->path == nullptr || !std::isfinite(multiplier) ||
        multiplier <= entry->sampling_multiplier) {
        return 1;
    }
    int32_t width = 0;
    int32_t height = 0;
    gfx_sprite_raster_size_now(entry->logical_width, entry->logical_height, multiplier, &width, &height);
    // Failures are compared by pixel size, so another multiplier that comes to the same size is
    // not tried either.
    if (width == entry->failed_raster_width && height == entry->failed_raster_height) return 0;

    double multiplier_before = entry->sampling_multiplier;
    int32_t pending_before = entry->rebake_pending;
    // The bake call has no multiplier argument; the entry carries the new value, which is put back
    // if the bake fails.
    entry->sampling_multiplier = multiplier;
    entry->rebake_pending = 1;
    if (bake_svg_to_rgba_sized(entry, entry->path, entry->logical_width, entry->logical_height)) return 1;

    entry->sampling_multiplier = multiplier_before;
    entry->rebake_pending = pending_before;
    entry->failed_raster_width = width;
    entry->failed_raster_height = height;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "Talvex sprite physical preparation failed: path=%s logical=%dx%d sampling_multiplier=%.6f",
                entry->path, entry->logical_width, entry->logical_height, multiplier);
    return 0;
}
