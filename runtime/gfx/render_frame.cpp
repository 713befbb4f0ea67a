// The renderer's per-frame entry: acceptance of the guest's draw commands,
// each kind of rejection logged once, the host's display facts written back
// into an accepted frame, the render contract line, then drawing.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstring>

#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/frame_trace.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/render_frame.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/window_presentation.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

using namespace gfx_cmd;

namespace {

struct Acceptance {
    uint32_t logged_kinds;
    bool contract_logged;
    uint32_t serial;
    uint32_t trace;
    int32_t test_input;          // -1 unknown, 0 off, 1 on
    uint32_t incomplete_causes;  // bit per IncompleteCause already logged
};

// Why the guest's writer threw a frame away although the render entry
// returned 0: a frame begun while one was open, or a sprite run left open
// at frame end (the writer's reset has closed it by now, so it is what
// remains when the frame was not marked invalid).
enum IncompleteCause : uint32_t {
    kNestedBegin = 1,
    kSpriteRunOpen = 2,
};

Acceptance g_acceptance = {0, false, 0, 0, -1, 0};

bool test_input_on(void) {
    if (g_acceptance.test_input < 0) {
        const char *value = SDL_getenv("TALVEX_ENABLE_TEST_INPUT");
        g_acceptance.test_input = value != nullptr && strcmp(value, "1") == 0 ? 1 : 0;
    }
    return g_acceptance.test_input == 1;
}

void log_rejection(int32_t code, const int32_t *words) {
    if (g_acceptance.logged_kinds & (1u << code)) return;
    g_acceptance.logged_kinds |= 1u << code;
    const PresentationState &p = presentation();
    SDL_Log(
        "Talvex renderer rejected frame: stage=%s failure=%s magic=%d version=%d backend=%s "
        "surface_generation=%u renderer_generation=%u",
        gfx_validation_stage_word(code), gfx_validation_failure_word(code), words != nullptr ? words[0] : 0,
        words != nullptr ? words[1] : 0, "sdl", p.surface_generation, p.renderer_generation);
}

// A version-8 frame the guest did not mark complete is drawn as nothing; the
// first time each cause shows, it is said why.
void log_incomplete_cause(void) {
    bool nested = aot_i32_get(talvex::fnv1a("gfx_frame_construction_invalid")) == 1;
    IncompleteCause cause = nested ? kNestedBegin : kSpriteRunOpen;
    if (g_acceptance.incomplete_causes & cause) return;
    g_acceptance.incomplete_causes |= cause;
    SDL_Log("Talvex renderer frame not complete: cause=%s", nested ? "nested_begin" : "sprite_run_open");
}

// Header words 10 to 21: the display facts the frame was drawn with.
void write_back_display(int32_t *words) {
    const PresentationState &p = presentation();
    const PresentationMetrics &m = p.metrics;
    const int32_t facts[12] = {
        m.logical_width,
        m.logical_height,
        m.native_width,
        m.native_height,
        m.drawable_width,
        m.drawable_height,
        static_cast<int32_t>(std::floor(m.safe.x)),
        static_cast<int32_t>(std::floor(m.safe.y)),
        static_cast<int32_t>(std::ceil(m.safe.w)),
        static_cast<int32_t>(std::ceil(m.safe.h)),
        p.display_generation,
        p.density_generation,
    };
    memcpy(words + kWordLogicalWidth, facts, sizeof facts);
}

void accept_frame(int32_t *words, const float *floats, const uint8_t *bytes) {
    g_acceptance.serial += 1;
    if (!g_acceptance.contract_logged || test_input_on()) g_acceptance.trace = gfx_frame_trace(words, floats, bytes);
    write_back_display(words);
    Counts c = counts_of(words);
    perf_overlay_set_counts(static_cast<uint32_t>(c.lines), static_cast<uint32_t>(c.rects),
                            static_cast<uint32_t>(c.instances), static_cast<uint32_t>(c.texts));
    if (!g_acceptance.contract_logged) {
        SDL_Log("Talvex render contract v%d trace=%u flags=%d lines=%d rects=%d sprites=%d text=%d",
                words[kWordVersion], g_acceptance.trace, words[kWordFlags], c.lines, c.rects, c.instances, c.texts);
        g_acceptance.contract_logged = true;
    }
    present_frame_begin();
    renderer_draw_frame(words, floats, bytes, g_acceptance.serial);
}

}  // namespace

void gfx_render_frame(int32_t *words, const float *floats, const uint8_t *bytes) {
    perf_overlay_mark_render_start();
    int32_t code = gfx_validate_commands(words, floats);
    if (code != GFX_ACCEPTED) {
        log_rejection(code, words);
        return;
    }
    if (words[kWordVersion] == kVersion && !(words[kWordFlags] & kFlagComplete)) {
        log_incomplete_cause();
        present_frame_begin();
        perf_overlay_drop_render_start();
        return;
    }
    accept_frame(words, floats, bytes);
}

uint32_t gfx_accepted_frame_serial(void) {
    return g_acceptance.serial;
}

uint32_t gfx_last_frame_trace(void) {
    return g_acceptance.trace;
}

void renderer_forget_frames(void) {
    g_acceptance = {0, false, 0, 0, -1, 0};
}
