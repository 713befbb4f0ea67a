/*
 * Keeps nested clip rectangles in one array and a depth counter that the functions here share. A
 * pushed rectangle is cut to the logical size and to the top entry, stored, and sent to SDL; a pop
 * sends the entry beneath it again. A run clip takes the same path but is not stored, so
 * clip_stack_restore brings the stacked clip back afterwards.
 */
#include "runtime/gfx/clip_stack.h"

#include <cstring>

#include "runtime/gfx/draw_geometry.h"
#include "runtime/gfx/presentation_state.h"

namespace {

FloatRect g_entries[kClipStackCapacity];
int g_depth;

FloatRect intersect_with_top(FloatRect rect) {
    const PresentationState &p = presentation();
    const FloatRect *top = g_depth > 0 ? &g_entries[g_depth - 1] : nullptr;
    return clip_intersect(rect, static_cast<float>(p.logical_width), static_cast<float>(p.logical_height), top);
}

void apply(SDL_Renderer *renderer, FloatRect clip) {
    SDL_Rect pixels = clip_to_pixels(clip);
    SDL_SetRenderClipRect(renderer, &pixels);
}

}  // namespace

void clip_stack_clear(void) {
    memset(g_entries, 0, sizeof g_entries);
    g_depth = 0;
}

void clip_stack_push(SDL_Renderer *renderer, FloatRect rect) {
    if (g_depth >= kClipStackCapacity) return;
    FloatRect clip = intersect_with_top(rect);
    g_entries[g_depth++] = clip;
    apply(renderer, clip);
}

void clip_stack_pop(SDL_Renderer *renderer) {
    if (g_depth < 1) return;
    g_depth -= 1;
    clip_stack_restore(renderer);
}

void clip_stack_apply_run_clip(SDL_Renderer *renderer, FloatRect rect) {
    apply(renderer, intersect_with_top(rect));
}

void clip_stack_restore(SDL_Renderer *renderer) {
    if (g_depth == 0) {
        // SDL takes a null rectangle as clipping switched off.
        SDL_SetRenderClipRect(renderer, nullptr);
    } else {
        apply(renderer, g_entries[g_depth - 1]);
    }
}

int clip_stack_depth(void) {
    return g_depth;
}
