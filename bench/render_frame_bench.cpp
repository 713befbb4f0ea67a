// bench_render_frame: acceptance and drawing of a frame of draw commands on
// SDL's software renderer at 1280 x 720.
//
// 1. Validating a frame at every limit (10,000 primitives, 4,096 sprite
//    runs and instances, 2,048 texts, 256 clips, a full order list).
//    Target: 0.2 ms.
// 2. Drawing a busy frame: 200 rects, 1,000 sprite instances and 100 text
//    spans of 24 bytes, in one order list. Target: 8 ms. Also reports the
//    geometry calls per frame.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/quad_batch.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/sprite_table.h"
#include "runtime/gfx/window_presentation.h"

using namespace gfx_cmd;

namespace {

// One frame's commands in host memory: the word, float and byte arrays that the validator and the
// renderer read. All start zeroed, so every count, the order count included, begins at 0; the
// builders below set the pool counts themselves.
struct Buffers {
    std::vector<int32_t> words = std::vector<int32_t>(kWordCount, 0);
    std::vector<float> floats = std::vector<float>(kFloatCount, 0.0f);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kByteCount, 0);
    Buffers() {
        words[kWordMagic] = kMagic;
        words[kWordVersion] = kVersion;
        words[kWordFlags] = kFlagClear;
    }
    // Appends one draw-order entry, kind and index packed into a single word, and advances the
    // count. There is no bound check, so callers must stay within kMaxOrder entries.
    void order(int32_t kind, int32_t index) {
        words[kOrderWords + words[kWordOrderCount]++] = kind * kOrderKindScale + index;
    }
    // Fills instance j's slot, 3 words and 13 floats, but leaves kWordInstances alone. The slot's
    // third word stays 0.
    void instance(int32_t j, int32_t handle, float x, float y, float size) {
        words[kInstanceWords + 3 * j] = handle;
        words[kInstanceWords + 3 * j + 1] = -1;
        const float values[13] = {x, y, size, size, 0, 0, 0, 0, 0, 0, 1, 1, 0};
        std::copy(values, values + 13, floats.begin() + kInstanceFloats + 13 * j);
    }
};

// Built only to be validated: counts sit at their limits while line, rect and clip data stay zero.
Buffers full_frame(void) {
    Buffers b;
    b.words[kWordLines] = 5000;
    b.words[kWordRects] = 5000;
    b.words[kWordInstances] = kMaxInstances;
    b.words[kWordRuns] = kMaxRuns;
    b.words[kWordTexts] = kMaxTexts;
    b.words[kWordTextBytes] = kMaxTextBytes;
    b.words[kWordClips] = kMaxClips;
    for (int32_t j = 0; j < kMaxInstances; ++j) {
        b.instance(j, 1, 0, 0, 8);
        // One run per instance: run j starts at instance j and holds 1, which gives the validator
        // the most runs to walk.
        int32_t *run = b.words.data() + kRunWords + 8 * j;
        run[0] = j, run[1] = 1, run[2] = -1;
    }
    for (int32_t t = 0; t < kMaxTexts; ++t) {
        int32_t *w = b.words.data() + kTextWords + 3 * t;
        // Spans sit 16 bytes apart and hold 15, so text 2 covers bytes 32 to 46 and no two
        // overlap.
        w[0] = 1, w[1] = 16 * t, w[2] = 15;
    }
    // The first 256 entries push clips and the last 256 pop them, so nesting reaches 256 deep and
    // ends balanced. Lines fill the middle, their index wrapping at 5000.
    for (int32_t k = 0; k < kMaxOrder; ++k) {
        if (k < 256) {
            b.order(kKindClipPush, k);
        } else if (k >= kMaxOrder - 256) {
            b.order(kKindClipPop, 0);
        } else {
            b.order(kKindLine, k % 5000);
        }
    }
    return b;
}

// Entries are ordered rects, then sprite runs, then texts: 200 + 10 + 100 = 310 in all.
Buffers busy_frame(int32_t sprite, int32_t font) {
    Buffers b;
    for (int32_t n = 0; n < 200; ++n) {
        // Rects are stored downwards: rect 0 at kRectFloats, rect 1 eight floats below it.
        float *r = b.floats.data() + kRectFloats - 8 * n;
        const float values[8] = {
            static_cast<float>(n * 6 % 1200), static_cast<float>(n * 3 % 700), 40, 20, 0.2f, 0.4f, 0.6f, 0.8f};
        std::copy(values, values + 8, r);
        b.order(kKindRect, n);
    }
    b.words[kWordRects] = 200;
    for (int32_t j = 0; j < 1000; ++j)
        b.instance(j, sprite, static_cast<float>(j * 7 % 1240), static_cast<float>(j * 11 % 680), 32);
    for (int32_t r = 0; r < 10; ++r) {
        int32_t *run = b.words.data() + kRunWords + 8 * r;
        // Run r takes the 100 instances from 100 * r, so run 3 covers 300 to 399.
        run[0] = 100 * r, run[1] = 100, run[2] = -1;
        b.order(kKindRun, r);
    }
    b.words[kWordInstances] = 1000;
    b.words[kWordRuns] = 10;
    const std::string text = "Quilby plays a round: 24";
    for (int32_t t = 0; t < 100; ++t) {
        // A stride of 25 leaves a zero byte after each 24-byte text; 100 of them make the 2500
        // text bytes set below.
        std::copy(text.begin(), text.end(), b.bytes.begin() + 25 * t);
        int32_t *w = b.words.data() + kTextWords + 3 * t;
        w[0] = font, w[1] = 25 * t, w[2] = 24;
        float *f = b.floats.data() + kTextFloats + 6 * t;
        // Four columns 300 apart, rows 28 apart; the division is on integers, so text 6 lands at
        // (600, 28).
        const float place[6] = {static_cast<float>(t % 4 * 300), static_cast<float>(t / 4 * 28), 1, 1, 1, 1};
        std::copy(place, place + 6, f);
        b.order(kKindText, t);
    }
    b.words[kWordTexts] = 100;
    b.words[kWordTextBytes] = 2500;
    return b;
}

// Times each call separately and returns the middle one, so a slow first call hardly matters. With
// an even count it takes the upper middle: index 100 of 200. `runs` must be at least 1.
template <typename Run>
double median_ms(int runs, Run run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        uint64_t start = SDL_GetTicksNS();
        run();
        times.push_back(static_cast<double>(SDL_GetTicksNS() - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    Buffers full = full_frame();
    // Checked before timing, since a refusal could return early and make the median meaningless.
    if (gfx_validate_commands(full.words.data(), full.floats.data()) != GFX_ACCEPTED) {
        printf("the frame at every limit was refused\n");
        return 1;
    }
    double validate = median_ms(200, [&] { gfx_validate_commands(full.words.data(), full.floats.data()); });
    printf("validate a frame at every limit: median %.3f ms  target 0.2 ms (%s)\n", validate,
           validate <= 0.2 ? "met" : "MISSED");

    // Set before the loads below, whose asset paths are relative.
    SDL_setenv_unsafe("TALVEX_ASSET_ROOT", TALVEX_SOURCE_DIR, 1);
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    SDL_Surface *target = SDL_CreateSurface(1280, 720, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer *renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    // Covers a failed surface as well as a failed renderer.
    if (renderer == nullptr) return 1;
    gfx_hooks_set_renderer(renderer, true);
    gfx_hooks_set_generations(1, 1);
    gfx_hooks_set_sprite_raster_ratio(1, 1);
    // No window exists here, so the presentation state is filled in by hand to match the 1280 x
    // 720 surface.
    PresentationState &p = presentation();
    p.logical_width = 1280;
    p.logical_height = 720;
    p.lifecycle = RENDERER_READY;
    p.renderer_usable = true;
    int32_t sprite = gfx_load_sprite("assets/art/canonical/ui/kit/backdrop.svg", 64, 29);
    int32_t font = talvex_load_font("assets/fonts/VarelaRound-Regular.ttf", 24);
    if (sprite <= 0 || font <= 0) {
        printf("busy frame: could not load its sprite or font\n");
        return 1;
    }
    Buffers busy = busy_frame(sprite, font);
    uint64_t serial = 0;
    // The result is dropped: this clears calls counted so far, so the later take covers only the
    // timed draws.
    quad_batch_take_call_count();
    // Each draw gets a new serial, 1 to 60. The run count must match the 60.0 that divides the
    // geometry calls below.
    double draw = median_ms(60, [&] {
        renderer_reset_frame_queues();
        renderer_draw_frame(busy.words.data(), busy.floats.data(), busy.bytes.data(), ++serial);
    });
    printf(
        "draw a busy frame (200 rects, 1,000 sprites, 100 texts): median %.2f ms  target 8 ms (%s); "
        "%.1f geometry calls per frame\n",
        draw, draw <= 8.0 ? "met" : "MISSED", quad_batch_take_call_count() / 60.0);
    // Resources go while their renderer is still alive and set, then the renderer, and last the
    // surface it draws into.
    gfx_release_all_resources();
    gfx_hooks_set_renderer(nullptr, false);
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(target);
    return 0;
}
