// The fonts' side of presentation and graphics shut-down: marking for a
// rebuild when the display's font ratio changes, dropping atlases when the
// renderer loses its resources, restoring them, and releasing everything.
#include <SDL3/SDL.h>

#include "runtime/gfx/font_bake.h"
#include "runtime/gfx/font_rebuild.h"
#include "runtime/gfx/font_table.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/resource_hooks.h"

void fonts_mark_for_rebuild(void) {
    for (int32_t i = 0; i < kFontSlots; i++) {
        FontSlot &slot = font_slots()[i];
        // Nothing is baked here: the old atlas stays in place until font_rebuild_check bakes a new
        // one.
        if (slot.live) slot.needs_rebake = true;
    }
}

void fonts_drop_atlases(void) {
    for (int32_t i = 0; i < kFontSlots; i++) {
        FontSlot &slot = font_slots()[i];
        if (!slot.live) continue;
        if (slot.atlas != nullptr) SDL_DestroyTexture(slot.atlas);
        // The null pointer keeps a later font_bake or release from destroying the same texture
        // twice.
        slot.atlas = nullptr;
        slot.needs_rebake = true;
    }
}

bool fonts_restore(void) {
    const PresentationState &p = presentation();
    bool ok = true;
    for (int32_t i = 0; i < kFontSlots; i++) {
        const FontSlot &slot = font_slots()[i];
        // Every live font is baked, marked or not, and one failure does not stop the rest. A font
        // whose atlas was dropped keeps its mark when the bake fails, so the next
        // font_rebuild_check tries it again.
        if (!slot.live || font_bake(i)) continue;
        SDL_Log(
            "Talvex renderer restore failed: stage=font handle=%d path=<retained-font-bytes> logical=%dx%d "
            "raster=%dx%d backend=%s surface_generation=%u renderer_generation=%u reason=%s "
            "failure=atlas_rebuild_failed",
            font_handle(i), slot.logical_size, slot.logical_size, slot.raster_size, slot.raster_size, "sdl",
            p.surface_generation, p.renderer_generation, renderer_reason_word(p.reason));
        ok = false;
    }
    return ok;
}

bool fonts_restore_cached_text(void) {
    // No text is rebuilt here; the result is the step's alone. A failure stays recorded, so the
    // next font_rebuild_check runs the step again.
    if (text_rebuild_step()) return true;
    const PresentationState &p = presentation();
    SDL_Log(
        "Talvex renderer restore failed: stage=cached_text handle=0 path=<retained-text-runs> logical=0x0 "
        "raster=0x0 backend=%s surface_generation=%u renderer_generation=%u reason=%s failure=quad_rebuild_failed",
        "sdl", p.surface_generation, p.renderer_generation, renderer_reason_word(p.reason));
    return false;
}

void fonts_release_all(void) {
    for (int32_t i = 0; i < kFontSlots; i++) {
        FontSlot &slot = font_slots()[i];
        if (!slot.live) continue;
        // With the count forced to 1, a single release frees the font; with 3 references it would
        // only go down to 2.
        slot.references = 1;
        talvex_gfx_release_font(font_handle(i));
    }
    // The reset comes last because each release above runs the rebuild step, which can read the
    // failure budget again.
    text_rebuild_reset();
}

void gfx_mark_fonts_for_rebuild(void) {
    fonts_mark_for_rebuild();
}

bool gfx_restore_fonts(void) {
    return fonts_restore();
}

bool gfx_restore_cached_text(void) {
    return fonts_restore_cached_text();
}
