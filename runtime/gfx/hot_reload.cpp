// The game thread's side of hot reload.
#include "runtime/gfx/hot_reload.h"

#include <SDL3/SDL.h>

#include "runtime/gfx/asset_watcher.h"
#include "runtime/gfx/file_time.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_table.h"

void gfx_watch(void) {
    if (asset_watcher_take_change()) gfx_reload_changed_sprites();
}

int32_t gfx_reload_changed_sprites(void) {
    int32_t reloaded = 0;
    for (int32_t slot = 0; slot < gfx_sprite_capacity(); slot++) {
        SpriteEntry *entry = gfx_sprite_slot(slot);
        if (!entry->live || entry->path == nullptr) continue;
        // Any difference counts: a file put back with an older time changed too.
        uint64_t time = gfx_file_mtime_ns(entry->path);
        if (time == 0 || time == entry->modification_time) continue;
        if (bake_svg_to_rgba_sized(entry, entry->path, entry->logical_width, entry->logical_height)) {
            reloaded++;
        } else {
            SDL_Log("gfx_watch: reload failed for %s", entry->path);
        }
    }
    return reloaded;
}
