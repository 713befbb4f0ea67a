// Resolving handles for drawing.
#include "runtime/gfx/sprite_draw.h"

#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_fallback.h"
#include "runtime/gfx/sprite_table.h"

const SpriteEntry *gfx_sprite_resolve_for_draw(int32_t handle) {
    SpriteEntry *entry = gfx_sprite_lookup(handle);
    const SpriteEntry *resolved = entry;
    if (entry == nullptr) {
        resolved = gfx_fallback_sprite();
    } else if (entry->path != nullptr && entry->rebake_pending) {
        bake_svg_to_rgba_sized(entry, entry->path, entry->logical_width, entry->logical_height);
    }
    if (resolved == nullptr || resolved->page_texture == nullptr || resolved->page_index < 0) return nullptr;
    if (resolved->surface_generation != gfx_hook_surface_generation() ||
        resolved->renderer_generation != gfx_hook_renderer_generation()) {
        return nullptr;
    }
    return resolved;
}
