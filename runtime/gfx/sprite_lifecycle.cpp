// Invalidation, restore and shut-down of sprites and their pages.
#include "runtime/gfx/sprite_lifecycle.h"

#include <SDL3/SDL.h>

#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_fallback.h"
#include "runtime/gfx/sprite_table.h"

namespace {

// Takes sprites through the loss of the renderer's resources. Invalidation drops the pages and
// marks live entries as pending; the restore then bakes those that had an image, and the fallback
// is made again by a separate call. Slots and generations are not touched on the way, which is why
// handles stay good. An entry whose restore fails is logged and does not stop the others.
bool restore_sprite(SpriteEntry *entry, const char *reason) {
    if (bake_svg_to_rgba_sized(entry, entry->path, entry->logical_width, entry->logical_height)) return true;
    SDL_Log(
        "Talvex renderer restore failed: stage=sprite handle=%d path=%s logical=%dx%d raster=%dx%d backend=%s "
        "surface_generation=%u renderer_generation=%u reason=%s failure=texture_rebuild_failed",
        gfx_sprite_handle_of(entry), entry->path, entry->logical_width, entry->logical_height, entry->raster_width,
        entry->raster_height, "sdl", gfx_hook_surface_generation(), gfx_hook_renderer_generation(), reason);
    return false;
}

}  // namespace

void gfx_sprites_invalidate(void) {
    gfx_atlas_drop_pages(1);
    for (int32_t slot = 0; slot < gfx_sprite_capacity(); slot++) {
        SpriteEntry *entry = gfx_sprite_slot(slot);
        if (!entry->live) continue;
        // The entry does not own this texture, which went with its page. While it is null, drawing
        // skips the sprite instead of using a dead pointer.
        entry->page_texture = nullptr;
        entry->rebake_pending = 1;
    }
    // The fallback lies outside the table, so the loop above does not reach it.
    gfx_fallback_sprite_reset();
}

int32_t gfx_sprites_restore(const char *reason) {
    bool ok = true;
    for (int32_t slot = 0; slot < gfx_sprite_capacity(); slot++) {
        SpriteEntry *entry = gfx_sprite_slot(slot);
        // An entry never drawn had nothing on the device; its first use bakes it.
        if (!entry->live || entry->path == nullptr || !gfx_sprite_has_image(entry)) continue;
        if (!restore_sprite(entry, reason)) ok = false;
    }
    return ok ? 1 : 0;
}

int32_t gfx_fallback_restore(const char *reason) {
    // This relies on an earlier reset: a fallback that is still live is returned as it is and
    // counts as restored.
    if (gfx_fallback_sprite() != nullptr) return 1;
    SDL_Log(
        "Talvex renderer restore failed: stage=fallback handle=0 path=<procedural> logical=2x2 raster=2x2 "
        "backend=%s surface_generation=%u renderer_generation=%u reason=%s failure=texture_rebuild_failed",
        "sdl", gfx_hook_surface_generation(), gfx_hook_renderer_generation(), reason);
    return 0;
}

// Unlike invalidation, this walks no slots. Entries still live would keep pointers to destroyed
// textures, hence the table goes first.
void gfx_sprite_pages_shutdown(void) {
    gfx_atlas_drop_pages(1);
    gfx_fallback_sprite_reset();
}
