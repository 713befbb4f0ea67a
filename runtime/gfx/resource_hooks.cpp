// Presentation's requests to the sprite and font code, composed: what a
// renderer reset drops and restores, and what graphics shut-down releases.
#include "runtime/gfx/resource_hooks.h"

#include "runtime/gfx/fonts.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/sprite_lifecycle.h"
#include "runtime/gfx/sprite_table.h"

void gfx_release_device_resources(void) {
    gfx_sprites_invalidate();
    fonts_drop_atlases();
}

bool gfx_restore_sprites(void) {
    return gfx_sprites_restore(renderer_reason_word(presentation().reason)) != 0;
}

bool gfx_restore_fallback_sprite(void) {
    return gfx_fallback_restore(renderer_reason_word(presentation().reason)) != 0;
}

int32_t gfx_live_sprite_count(void) {
    return gfx_sprite_live_count();
}

void gfx_release_all_resources(void) {
    gfx_sprite_table_shutdown();
    gfx_sprite_pages_shutdown();
    fonts_release_all();
}
