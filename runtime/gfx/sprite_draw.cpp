// Resolving handles for drawing, baking a pending entry first.
#include "runtime/gfx/sprite_draw.h"

#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_fallback.h"
#include "runtime/gfx/sprite_table.h"

namespace {

// Bakes a pending entry before it is drawn. A size whose bake failed is not
// tried again at every draw (each try would log its failure again), until
// another size is asked for or some other bake of the entry succeeds (hot
// reload, a renderer restore); meanwhile an entry that has an image draws it.
void bake_pending(SpriteEntry *entry) {
    int32_t width = 0;
    int32_t height = 0;
    gfx_sprite_raster_size_now(entry->logical_width, entry->logical_height, entry->sampling_multiplier, &width,
                               &height);
    if (width == entry->failed_raster_width && height == entry->failed_raster_height) return;
    if (bake_svg_to_rgba_sized(entry, entry->path, entry->logical_width, entry->logical_height)) return;
    entry->failed_raster_width = width;
    entry->failed_raster_height = height;
}

}  // namespace

const SpriteEntry *gfx_sprite_resolve_for_draw(int32_t handle) {
    SpriteEntry *entry = gfx_sprite_lookup(handle);
    const SpriteEntry *resolved = entry;
    if (entry == nullptr) {
        resolved = gfx_fallback_sprite();
    } else if (entry->path != nullptr && entry->rebake_pending) {
        bake_pending(entry);
    }
    if (resolved == nullptr || resolved->page_texture == nullptr || resolved->page_index < 0) return nullptr;
    if (resolved->surface_generation != gfx_hook_surface_generation() ||
        resolved->renderer_generation != gfx_hook_renderer_generation()) {
        return nullptr;
    }
    return resolved;
}
