/*
 * Draws one accepted frame. Sprites are first prepared for the sizes the frame asks for, then the
 * target is cleared if the frame wants it, and the commands are painted either in the sequence of
 * the order list or, when that is empty, category by category. Lines are collected in a queue that
 * has to be drawn before whatever should lie above them, while ordered runs and rects go to the
 * quad batch. Clips are dropped at the end, and a frame marked complete then gets the overlay and
 * is presented.
 */
#include "runtime/gfx/renderer_draw.h"

#include <SDL3/SDL.h>

#include <cmath>

#include "runtime/gfx/clip_stack.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/draw_geometry.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/line_queue.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/quad_batch.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/sprite_draw.h"
#include "runtime/gfx/sprite_fallback.h"
#include "runtime/gfx/sprite_sampling.h"
#include "runtime/gfx/sprite_table.h"
#include "runtime/gfx/window_presentation.h"

using namespace gfx_cmd;

namespace {

SDL_Renderer *renderer(void) {
    return presentation().renderer;
}

// Every instance asks its sprite for a sampling multiplier; each sprite
// keeps the largest ask of this frame and is prepared for it.
void note_frame_demand(const int32_t *words, const float *floats, int32_t instances, uint64_t serial) {
    for (int32_t j = 0; j < instances; ++j) {
        SpriteEntry *entry = gfx_sprite_lookup(instance_words(words, j)[0]);
        // A handle without an entry makes no demand.
        if (entry == nullptr) continue;
        const float *f = instance_floats(floats, j);
        gfx_sprite_note_demand(entry, gfx_sprite_sampling_multiplier(entry, f[2], f[3], f[6], f[7], f[10], f[11]),
                               serial);
    }
    // Runs only after all instances have been noted. A sprite drawn once small and once large must
    // be prepared for the large use, which may come last.
    gfx_prepare_frame_demand(serial);
}

void draw_text(const int32_t *words, const float *floats, const uint8_t *bytes, int32_t t) {
    const int32_t *w = text_words(words, t);
    const float *f = text_floats(floats, t);
    // The offset is checked before it is added to `bytes`; a negative one would point ahead of the
    // buffer.
    if (w[0] < 1 || w[1] < 0 || bytes == nullptr) return;
    font_draw_text(w[0], bytes + w[1], w[2], f[0], f[1], f[2], f[3], f[4], f[5]);
}

void log_stale_sprite(const SpriteEntry *entry, int32_t handle) {
    const PresentationState &p = presentation();
    SDL_Log(
        "Talvex renderer rejected stale sprite: handle=%d path=%s logical=%dx%d raster=%dx%d backend=%s "
        "surface_generation=%u resource_surface_generation=%u renderer_generation=%u "
        "resource_renderer_generation=%u",
        handle, entry->path != nullptr ? entry->path : "<fallback>", entry->logical_width, entry->logical_height,
        entry->raster_width, entry->raster_height, "sdl", p.surface_generation, entry->surface_generation,
        p.renderer_generation, entry->renderer_generation);
}

// One sprite instance as its own rotated texture copy (no order list).
void draw_single_copy(const int32_t *words, const float *floats, int32_t j) {
    const int32_t *w = instance_words(words, j);
    const float *f = instance_floats(floats, j);
    SpriteEntry *entry = gfx_sprite_lookup(w[0]);
    // An unknown handle is drawn with the fallback sprite, if there is one.
    const SpriteEntry *sprite = entry != nullptr ? entry : gfx_fallback_sprite();
    if (sprite == nullptr || !(f[2] > 0) || !(f[3] > 0) || f[10] == 0 || f[11] == 0) return;
    // `sprite` and `entry` are the same object here, so the generations, page and cell read
    // further down are the ones this preparation leaves behind. It therefore has to come before
    // those checks.
    if (entry != nullptr && entry->path != nullptr) {
        gfx_prepare_sprite_sampling(entry, gfx_sprite_sampling_multiplier(entry, f[2], f[3], f[6], f[7], f[10], f[11]));
        if (entry->rebake_pending) gfx_sprite_resolve_for_draw(w[0]);  // bakes it for the current ratio
    }
    const PresentationState &p = presentation();
    // A texture belongs to the renderer that made it, so a sprite from another surface or renderer
    // generation is logged and not drawn.
    if (sprite->surface_generation != p.surface_generation || sprite->renderer_generation != p.renderer_generation) {
        log_stale_sprite(sprite, w[0]);
        return;
    }
    FloatRect source;
    if (sprite->page_texture == nullptr ||
        !map_sprite_source(static_cast<float>(sprite->logical_width), static_cast<float>(sprite->logical_height),
                           static_cast<float>(sprite->raster_width), static_cast<float>(sprite->raster_height), f + 4,
                           &source)) {
        return;
    }
    // The colour is packed as red, green, blue, alpha from the top byte down: 0xFF800040 gives
    // 255, 128, 0 and 64. The narrowing casts drop the higher bits.
    uint32_t colour = static_cast<uint32_t>(w[1]);
    // Modulation stays on the page texture, which other sprites may share, so each copy sets its
    // own.
    SDL_SetTextureColorMod(sprite->page_texture, static_cast<Uint8>(colour >> 24), static_cast<Uint8>(colour >> 16),
                           static_cast<Uint8>(colour >> 8));
    SDL_SetTextureAlphaMod(sprite->page_texture, static_cast<Uint8>(colour & 255));
    float ox = f[8], oy = f[9], sx = f[10], sy = f[11];
    SDL_FRect src = {static_cast<float>(sprite->cell_x) + source.x, static_cast<float>(sprite->cell_y) + source.y,
                     source.w, source.h};
    // Scales around the origin, which keeps its place on screen. With x 100, origin 10, width 40
    // and scale 2, the left edge is 100 + 10 - 20 = 90 and the width 80; the centre, 20 from that
    // edge, is again at 110.
    SDL_FRect dst = {f[0] + ox - std::fabs(ox * sx), f[1] + oy - std::fabs(oy * sy), std::fabs(f[2] * sx),
                     std::fabs(f[3] * sy)};
    SDL_FPoint centre = {std::fabs(ox * sx), std::fabs(oy * sy)};
    // Sizes and centre use absolute values, so the sign of a scale shows only here, as a mirror
    // flip.
    int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderTextureRotated(renderer(), sprite->page_texture, &src, &dst, f[12], &centre,
                             static_cast<SDL_FlipMode>(flip));
}

// Without an order list the layers are fixed: lines at the bottom, then rects, sprites and text.
// The queued lines must be drawn before the first rect for this to hold.
void draw_by_category(const int32_t *words, const float *floats, const uint8_t *bytes, const Counts &c) {
    for (int32_t n = 0; n < c.lines; ++n) line_queue_add(line(floats, n));
    renderer_draw_queued_lines(renderer());
    for (int32_t n = 0; n < c.rects; ++n) renderer_fill_rect(rect(floats, n));
    for (int32_t r = 0; r < c.runs; ++r) {
        const int32_t *record = run(words, r);
        if (record[2] != -1) clip_stack_apply_run_clip(renderer(), to_rect(clip(floats, record[2])));
        for (int32_t j = record[0]; j < record[0] + record[1]; ++j) draw_single_copy(words, floats, j);
        clip_stack_restore(renderer());
    }
    for (int32_t t = 0; t < c.texts; ++t) draw_text(words, floats, bytes, t);
}

void walk_order(const int32_t *words, const float *floats, const uint8_t *bytes, const Counts &c) {
    // True while lines taken from the order list are still waiting in the queue.
    bool after_line = false;
    int32_t k = 0;
    while (k < c.order) {
        int32_t entry = words[kOrderWords + k];
        int32_t kind = entry / kOrderKindScale, index = entry % kOrderKindScale;
        // Each index is checked against the count of its own kind before it is used to find a
        // record; a pop refers to no record, so its index must be 0. Entries that fail are skipped
        // and the walk goes on.
        bool in_range =
            entry >= 0 && ((kind == kKindLine && index < c.lines) || (kind == kKindRun && index < c.runs) ||
                           (kind == kKindText && index < c.texts) || (kind == kKindRect && index < c.rects) ||
                           (kind == kKindClipPush && index < c.clips) || (kind == kKindClipPop && index == 0));
        if (!in_range) {
            ++k;
            continue;
        }
        if (kind == kKindLine) {
            line_queue_add(line(floats, index));
            after_line = true;
            ++k;
            continue;
        }
        // Queued lines go out before anything paints over them and before the clip changes, since
        // they belong to the clip in force when they were added. For line, line, rect, line, the
        // first two are drawn before the rect and the last after the loop.
        if (after_line || kind == kKindClipPush || kind == kKindClipPop) renderer_draw_queued_lines(renderer());
        after_line = false;
        if (kind == kKindClipPush) {
            clip_stack_push(renderer(), to_rect(clip(floats, index)));
        } else if (kind == kKindClipPop) {
            clip_stack_pop(renderer());
        } else if (kind == kKindText) {
            draw_text(words, floats, bytes, index);
        } else {
            // The batch returns the first position it did not take, so `k` must not be stepped
            // again. The loop still advances, because the entry handed over is a run or rect in
            // range and the batch consumes at least that one.
            k = gfx_draw_quad_batch(words, floats, k, c.order, c.rects, c.runs);
            continue;
        }
        ++k;
    }
    if (after_line) renderer_draw_queued_lines(renderer());
}

}  // namespace

void renderer_fill_rect(const float *r) {
    if (!all_finite(r, 4) || !(r[2] > 0) || !(r[3] > 0) || renderer() == nullptr) return;
    // Blend mode and draw colour are shared by everything drawn on this renderer, so both are set
    // for each fill.
    SDL_SetRenderDrawBlendMode(renderer(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer(), colour_byte(r[4]), colour_byte(r[5]), colour_byte(r[6]), colour_byte(r[7]));
    const SDL_FRect area = {r[0], r[1], r[2], r[3]};
    SDL_RenderFillRect(renderer(), &area);
}

// Throws away waiting lines and clips without drawing them.
void renderer_reset_frame_queues(void) {
    renderer_clear_line_queue();
    clip_stack_clear();
}

void renderer_draw_frame(const int32_t *words, const float *floats, const uint8_t *bytes, uint64_t serial) {
    PresentationState &p = presentation();
    // With nothing to draw on, the render start marked for the overlay is dropped, as no frame
    // will finish it.
    if (!p.renderer_usable || p.renderer == nullptr) {
        perf_overlay_drop_render_start();
        return;
    }
    Counts c = counts_of(words);
    // Comes before any drawing, so that sprites are prepared before the batch looks them up.
    note_frame_demand(words, floats, c.instances, serial);
    int32_t flags = words[kWordFlags];
    if (flags & kFlagClear) present_clear(floats[0], floats[1], floats[2], floats[3]);
    if (c.order > 0) {
        walk_order(words, floats, bytes, c);
    } else {
        draw_by_category(words, floats, bytes, c);
    }
    // Pushes left without a pop must not reach the next frame, and the overlay has to be drawn
    // unclipped.
    clip_stack_clear();
    SDL_SetRenderClipRect(p.renderer, nullptr);
    // A frame without the flag has its commands drawn but is not presented here. The overlay is
    // drawn first so that it appears in the frame being presented.
    if (flags & kFlagComplete) {
        perf_overlay_draw(p.renderer, p.logical_width);
        present_frame();
    }
}
