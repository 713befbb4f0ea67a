/*
 * Turns neighbouring sprite-run and rect order entries into textured quads, gathered in one shared
 * array and drawn together. Pending quads all belong to one atlas page, and array order is
 * painting order. The array is therefore flushed when the page changes, when it is full, around a
 * run with its own clip, and at the end of the batch. Rects sample a single texel of the page,
 * which lets them join the sprites' geometry call instead of breaking it.
 */
#include "runtime/gfx/quad_batch.h"

#include <SDL3/SDL.h>

#include "runtime/gfx/atlas_pages.h"
#include "runtime/gfx/clip_stack.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/draw_geometry.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/sprite_draw.h"
#include "runtime/gfx/sprite_fallback.h"

using namespace gfx_cmd;

namespace {

// `count` is the number of quads waiting, each with four vertices and six indices. They are drawn
// with the texture of `page`, so `page` may only change while `count` is 0.
struct QuadBatch {
    SDL_Vertex vertices[kQuadBatchCapacity * 4];
    int indices[kQuadBatchCapacity * 6];
    bool indices_built;
    int32_t count;
    int32_t page;  // -1 when none is current
    int32_t calls;
};

QuadBatch g_batch = {{}, {}, false, 0, -1, 0};

void build_indices(void) {
    for (int q = 0; q < kQuadBatchCapacity; ++q) {
        const int base = 4 * q;
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and 4,
        // 6, 7. The pattern depends only on the quad's position, so one build serves every later
        // flush.
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (int i = 0; i < 6; ++i) g_batch.indices[6 * q + i] = quad[i];
    }
    g_batch.indices_built = true;
}

// Empties the batch even when the page's texture or the renderer is missing: those quads are
// dropped, since keeping them would let the array run past its end.
void flush(void) {
    if (g_batch.count == 0) return;
    const AtlasPage *page = g_batch.page >= 0 ? gfx_atlas_page(g_batch.page) : nullptr;
    SDL_Renderer *renderer = presentation().renderer;
    if (page != nullptr && page->texture != nullptr && renderer != nullptr) {
        if (!g_batch.indices_built) build_indices();
        // Tint and opacity travel in the vertices, so the texture's own modulation, which
        // draw_single_copy changes, is put back to neutral.
        SDL_SetTextureColorMod(page->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(page->texture, 255);
        SDL_SetTextureBlendMode(page->texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, page->texture, g_batch.vertices, 4 * g_batch.count, g_batch.indices,
                           6 * g_batch.count);
        g_batch.calls += 1;
    }
    g_batch.count = 0;
}

// Makes `page` current, drawing what was pending for another page first.
void use_page(int32_t page) {
    // The flush has to come first, because it looks up the texture through the old `page`.
    if (g_batch.page != page) flush();
    g_batch.page = page;
}

void add_quad(const SDL_FPoint corners[4], SDL_FColor colour, const float u[4], const float v[4]) {
    SDL_Vertex *out = g_batch.vertices + 4 * g_batch.count;
    for (int i = 0; i < 4; ++i) out[i] = {corners[i], colour, {u[i], v[i]}};
    g_batch.count += 1;
    // Flushing as soon as the last slot is filled means the next call always finds room. The page
    // stays current.
    if (g_batch.count == kQuadBatchCapacity) flush();
}

float page_width(const AtlasPage *page) {
    return static_cast<float>(page->packer.width);
}
float page_height(const AtlasPage *page) {
    return static_cast<float>(page->packer.height);
}

// The page of the first sprite that a later run in this batch draws, or of
// the fallback sprite; -1 when none can be drawn.
int32_t page_for_rect(const int32_t *words, int32_t k, int32_t order_count, int32_t run_count) {
    // Looks ahead over rects and empty runs, at most one batch's worth of entries, and stops where
    // the batch itself would stop or at a run index out of range.
    for (int32_t i = k + 1; i < order_count && i <= k + kQuadBatchCapacity; ++i) {
        int32_t entry = words[kOrderWords + i];
        if (entry < 0) break;
        int32_t kind = entry / kOrderKindScale, index = entry % kOrderKindScale;
        if (kind == kKindRect) continue;
        if (kind != kKindRun || index >= run_count) break;
        const int32_t *r = run(words, index);
        if (r[1] < 1) continue;
        // Only the run's first instance is asked. If it has no sprite to draw, the answer is -1
        // and the search goes no further.
        const SpriteEntry *sprite = gfx_sprite_resolve_for_draw(instance_words(words, r[0])[0]);
        return sprite != nullptr ? sprite->page_index : -1;
    }
    const SpriteEntry *fallback = gfx_fallback_sprite();
    return fallback != nullptr && fallback->page_texture != nullptr ? fallback->page_index : -1;
}

void add_rect(const int32_t *words, const float *floats, int32_t k, int32_t order_count, int32_t index,
              int32_t run_count) {
    const float *r = rect(floats, index);
    if (!all_finite(r, 4)) return;  // a wild position never reaches the rasteriser
    // A rect joins the page already in use, whichever it is, so it causes no flush. Only with no
    // current page does it look ahead, so that the sprites after it can share its call.
    int32_t page = g_batch.page >= 0 ? g_batch.page : page_for_rect(words, k, order_count, run_count);
    const AtlasPage *atlas = page >= 0 ? gfx_atlas_page(page) : nullptr;
    if (atlas == nullptr || atlas->texture == nullptr) {
        // Painting directly keeps the order when no page is current, because the page is reset to
        // -1 only with nothing pending.
        renderer_fill_rect(r);
        return;
    }
    use_page(page);
    const SDL_FPoint corners[4] = {{r[0], r[1]}, {r[0] + r[2], r[1]}, {r[0] + r[2], r[1] + r[3]}, {r[0], r[1] + r[3]}};
    // Half a texel is added to hit the texel's centre: white_x 3 on a page 1024 wide gives 3.5 /
    // 1024. All four corners use the same point, so the texture adds no variation across the rect.
    float u = (static_cast<float>(atlas->white_x) + 0.5f) / page_width(atlas);
    float v = (static_cast<float>(atlas->white_y) + 0.5f) / page_height(atlas);
    const float us[4] = {u, u, u, u}, vs[4] = {v, v, v, v};
    add_quad(corners, {r[4], r[5], r[6], r[7]}, us, vs);
}

void add_instance(const int32_t *words, const float *floats, int32_t j) {
    const SpriteEntry *sprite = gfx_sprite_resolve_for_draw(instance_words(words, j)[0]);
    if (sprite == nullptr) return;
    const AtlasPage *atlas = gfx_atlas_page(sprite->page_index);
    if (atlas == nullptr || atlas->texture == nullptr) return;
    const float *f = instance_floats(floats, j);
    FloatRect source;
    // Written as negated comparisons so that a NaN size is rejected too; a scale of 0 would leave
    // nothing to see.
    if (!(f[2] > 0) || !(f[3] > 0) || f[10] == 0 || f[11] == 0) return;
    if (!map_sprite_source(static_cast<float>(sprite->logical_width), static_cast<float>(sprite->logical_height),
                           static_cast<float>(sprite->raster_width), static_cast<float>(sprite->raster_height), f + 4,
                           &source)) {
        return;
    }
    use_page(sprite->page_index);
    SDL_FPoint corners[4];
    sprite_quad_corners(f, corners);
    // Page pixels become fractions of the page: a cell at 100 with source x 0 and width 50 on a
    // page 1000 wide runs from 0.1 to 0.15.
    float left = (static_cast<float>(sprite->cell_x) + source.x) / page_width(atlas);
    float right = (static_cast<float>(sprite->cell_x) + source.x + source.w) / page_width(atlas);
    float top = (static_cast<float>(sprite->cell_y) + source.y) / page_height(atlas);
    float bottom = (static_cast<float>(sprite->cell_y) + source.y + source.h) / page_height(atlas);
    const float us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
    add_quad(corners, colour_of_word(instance_words(words, j)[1]), us, vs);
}

void add_run(const int32_t *words, const float *floats, int32_t index) {
    const int32_t *r = run(words, index);
    SDL_Renderer *renderer = presentation().renderer;
    bool own_clip = r[2] != -1;
    if (own_clip) {
        // Quads already pending belong to the outer clip and must be drawn before the clip
        // changes. For the same reason the run's own quads are flushed before the clip is
        // restored.
        flush();
        clip_stack_apply_run_clip(renderer, to_rect(clip(floats, r[2])));
        g_batch.page = -1;
    }
    for (int32_t j = r[0]; j < r[0] + r[1]; ++j) add_instance(words, floats, j);
    if (own_clip) {
        flush();
        clip_stack_restore(renderer);
        g_batch.page = -1;
    }
}

}  // namespace

int32_t gfx_draw_quad_batch(const int32_t *words, const float *floats, int32_t k, int32_t order_count,
                            int32_t rect_count, int32_t run_count) {
    g_batch.count = 0;
    g_batch.page = -1;
    for (; k < order_count; ++k) {
        int32_t entry = words[kOrderWords + k];
        // A negative entry or another kind ends the batch with `k` still on it, for the caller to
        // handle. A run or rect whose index is past its count is passed over without drawing.
        if (entry < 0) break;
        int32_t kind = entry / kOrderKindScale, index = entry % kOrderKindScale;
        if (kind == kKindRect) {
            if (index < rect_count) add_rect(words, floats, k, order_count, index, run_count);
        } else if (kind == kKindRun) {
            if (index < run_count) add_run(words, floats, index);
        } else {
            break;
        }
    }
    flush();
    return k;
}

// Reading the count also sets it back to 0, so two calls in a row give the calls made and then 0.
int32_t quad_batch_take_call_count(void) {
    int32_t calls = g_batch.calls;
    g_batch.calls = 0;
    return calls;
}
