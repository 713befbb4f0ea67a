// Loading a sprite: sharing by resolved path and logical size, else a new
// entry in the lowest free slot, checked now and baked at its first use.
#include <SDL3/SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/asset_paths.h"
#include "runtime/asset_root.h"
#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_table.h"

namespace {

SpriteEntry *find_shared(const char *resolved, int32_t logical_width, int32_t logical_height) {
    for (int32_t slot = 0; slot < gfx_sprite_capacity(); slot++) {
        SpriteEntry *entry = gfx_sprite_slot(slot);
        if (entry->live && entry->path != nullptr && entry->logical_width == logical_width &&
            entry->logical_height == logical_height && strcmp(entry->path, resolved) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Another reference to a live entry, re-baked first when its size no longer
// matches the display. 0 when that bake fails or the count is at its end.
// An entry not yet drawn has no image to keep up to date: its first use
// bakes it.
int32_t share(SpriteEntry *entry, const char *resolved, int32_t logical_width, int32_t logical_height) {
    int32_t pending_before = entry->rebake_pending;
    int32_t width = 0;
    int32_t height = 0;
    gfx_sprite_raster_size_now(logical_width, logical_height, entry->sampling_multiplier, &width, &height);
    // Against the size last asked of the bake: a bake capped by the limits
    // is smaller than what the screen asks, and asking again changes nothing.
    if (width != entry->required_width || height != entry->required_height) entry->rebake_pending = 1;
    if (entry->rebake_pending && gfx_sprite_has_image(entry) &&
        !bake_svg_to_rgba_sized(entry, resolved, logical_width, logical_height)) {
        entry->rebake_pending = pending_before;
        return 0;
    }
    if (entry->reference_count == INT32_MAX) return 0;
    entry->reference_count++;
    return gfx_sprite_handle_of(entry);
}

// The lowest free slot, growing the table by one step when none is free.
int32_t take_slot(const char *resolved) {
    int32_t slot = gfx_sprite_free_slot();
    if (slot < 0 && gfx_reserve_sprite_slots(static_cast<int64_t>(gfx_sprite_capacity()) + 1)) {
        slot = gfx_sprite_free_slot();
    }
    if (slot < 0) {
        SDL_Log("gfx_load_sprite: sprite table full for %s sprites=%d capacity=%d limit=%d", resolved,
                gfx_sprite_live_count(), gfx_sprite_capacity(), gfx_sprite_limit_setting());
    }
    return slot;
}

void log_loaded(const SpriteEntry *entry, const char *resolved, int32_t handle) {
    if (!gfx_sprite_logging()) return;
    SDL_Log("gfx_load_sprite: %s (%dx%d) -> handle=%d raster=%dx%d backend=%s page=%d pages=%d sprites=%d/%d", resolved,
            entry->logical_width, entry->logical_height, handle, entry->raster_width, entry->raster_height, "sdl",
            entry->page_index, gfx_atlas_page_count(), gfx_sprite_live_count(), gfx_sprite_capacity());
}

int32_t load_new(const char *path, const char *resolved, int32_t logical_width, int32_t logical_height) {
    if (!gfx_reserve_sprite_slots(1)) {
        SDL_Log("gfx_load_sprite: sprite table allocation failed for %s", resolved);
        return 0;
    }
    int32_t slot = take_slot(resolved);
    if (slot < 0) return 0;
    SpriteEntry *entry = gfx_sprite_slot(slot);
    gfx_sprite_clear_entry(entry);
    entry->path = strdup(resolved);
    if (entry->path == nullptr) return 0;
    entry->live = 1;
    entry->sampling_multiplier = 1.0;
    entry->reference_count = 1;
    // The image is baked when the sprite is first drawn: a start-up that
    // loads every screen's art then rasterises and uploads only what its
    // first screen shows.
    if (!gfx_sprite_defer_bake(entry, resolved, logical_width, logical_height)) {
        SDL_Log("gfx_load_sprite: failed path=%s resolved=%s", path, resolved);
        free(entry->path);
        gfx_sprite_clear_entry(entry);
        return 0;
    }
    gfx_sprite_count_loaded();
    int32_t handle = gfx_sprite_handle_of(entry);
    log_loaded(entry, resolved, handle);
    return handle;
}

}  // namespace

int32_t gfx_load_sprite(const char *path, int32_t logical_width, int32_t logical_height) {
    if (path == nullptr || path[0] == '\0' || logical_width <= 0 || logical_height <= 0) return 0;
    if (!gfx_hook_window_exists() || gfx_hook_renderer() == nullptr) return 0;
    char resolved[kAssetPathMaxChars + 1];
    if (!asset_resolve_path(path, resolved, sizeof resolved)) {
        SDL_Log("gfx_load_sprite: could not resolve %s", path);
        return 0;
    }
    SpriteEntry *shared = find_shared(resolved, logical_width, logical_height);
    if (shared != nullptr) return share(shared, resolved, logical_width, logical_height);
    return load_new(path, resolved, logical_width, logical_height);
}
