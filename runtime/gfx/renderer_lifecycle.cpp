/*
 * Moves the renderer through a state machine held in the shared presentation state: ready, in
 * background, restore needed, restoring and restore failed. Start and stop set the whole state,
 * background saves the current state, and foreground either returns to ready or asks for a
 * restore. A reset drops the device resources and leaves the state at restore needed.
 * renderer_restore then rebuilds the resources and must answer 1 before drawing goes on.
 */
#include "runtime/gfx/renderer_lifecycle.h"

#include <SDL3/SDL.h>

#include "runtime/gfx/loading_screen.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/resource_hooks.h"

namespace {

// Wraps from 0xFFFFFFFF to 1 and skips 0, which is the generation of a stopped renderer.
uint32_t next_generation(uint32_t generation) {
    return generation == 0xFFFFFFFFu ? 1 : generation + 1;
}

}  // namespace

namespace {

// Start-up and shut-down both set the whole lifecycle at once.
void set_lifecycle(int32_t state, uint32_t generation) {
    PresentationState &p = presentation();
    p.surface_generation = generation;
    p.renderer_generation = generation;
    p.lifecycle = state;
    p.saved_lifecycle = state;
    p.reason = RENDERER_REASON_NONE;
    p.renderer_usable = state == RENDERER_READY;
}

}  // namespace

void renderer_lifecycle_start(void) {
    set_lifecycle(RENDERER_READY, 1);
}

void renderer_lifecycle_stop(void) {
    set_lifecycle(RENDERER_NOT_STARTED, 0);
}

void renderer_enter_background(void) {
    PresentationState &p = presentation();
    if (p.lifecycle != RENDERER_NOT_STARTED) {
        p.saved_lifecycle = p.lifecycle;
        p.lifecycle = RENDERER_IN_BACKGROUND;
        p.reason = RENDERER_REASON_BACKGROUND;
    }
    // Cleared even when the lifecycle has not started.
    p.renderer_usable = false;
}

void renderer_enter_foreground(void) {
    PresentationState &p = presentation();
    if (p.lifecycle != RENDERER_IN_BACKGROUND) return;
    p.reason = RENDERER_REASON_FOREGROUND;
    // Only a renderer that was ready resumes directly; one that left in the middle of a restore,
    // or after a failed one, must restore again.
    p.lifecycle = p.saved_lifecycle == RENDERER_READY ? RENDERER_READY : RENDERER_RESTORE_NEEDED;
}

void renderer_reset(bool device) {
    PresentationState &p = presentation();
    if (p.lifecycle != RENDERER_NOT_STARTED) {
        // This also replaces the background state, so a later renderer_enter_foreground returns
        // early and keeps the reset's reason for the restore to report.
        p.lifecycle = RENDERER_RESTORE_NEEDED;
        p.reason = device ? RENDERER_REASON_DEVICE_RESET : RENDERER_REASON_TARGETS_RESET;
        p.surface_generation = next_generation(p.surface_generation);
        p.renderer_generation = next_generation(p.renderer_generation);
    }
    renderer_invalidate();
    loading_screen_present();
    SDL_Log("Talvex renderer resources invalidated: backend=sdl reason=%s surface_generation=%u "
            "renderer_generation=%u",
            device ? "device_reset" : "targets_reset", p.surface_generation, p.renderer_generation);
}

void renderer_invalidate(void) {
    gfx_release_device_resources();
    presentation().renderer_usable = false;
}

int32_t renderer_restore(void) {
    PresentationState &p = presentation();
    switch (p.lifecycle) {
        case RENDERER_READY: return 1;
        case RENDERER_RESTORE_NEEDED:
        // A failed restore is tried again on the next call.
        case RENDERER_RESTORE_FAILED: break;
        default: return 0;
    }
    p.lifecycle = RENDERER_RESTORING;
    // A null renderer fails the restore, yet the steps below still run.
    bool ok = p.renderer != nullptr;
    // Every step runs even after a failure, so each failure is logged.
    ok = gfx_restore_sprites() && ok;
    ok = gfx_restore_fallback_sprite() && ok;
    ok = gfx_restore_fonts() && ok;
    // Cached text is the exception: it is tried only when everything before it succeeded.
    if (ok) ok = gfx_restore_cached_text();
    if (!ok) {
        p.lifecycle = RENDERER_RESTORE_FAILED;
        return 0;
    }
    p.lifecycle = RENDERER_READY;
    SDL_Log("Talvex renderer resources restored: backend=%s surface_generation=%u renderer_generation=%u reason=%s "
            "sprites=%d",
            "sdl", p.surface_generation, p.renderer_generation, renderer_reason_word(p.reason),
            gfx_live_sprite_count());
    return 1;
}
