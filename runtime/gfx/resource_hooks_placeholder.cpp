// PLACEHOLDER: the sprite and renderer sides of presentation, until sprites
// and the renderer exist: there is nothing to mark, drop or restore. The
// fonts' hooks are in font_resources.cpp. Listed in PLACEHOLDERS.md.
#include "runtime/gfx/resource_hooks.h"

void gfx_mark_sprites_for_rebake(void) {}
void gfx_release_device_resources(void) {}
bool gfx_restore_sprites(void) {
    return true;
}
bool gfx_restore_fallback_sprite(void) {
    return true;
}
int32_t gfx_live_sprite_count(void) {
    return 0;
}
void gfx_watch(void) {}
void renderer_reset_frame_queues(void) {}
void renderer_draw_queued_lines(SDL_Renderer *) {}
void renderer_clear_line_queue(void) {}
void gfx_start_asset_watcher(void) {}
void gfx_stop_asset_watcher(void) {}
void gfx_release_all_resources(void) {}
void renderer_forget_frames(void) {}
