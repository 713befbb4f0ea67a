// bench_guest_frame: the guest's side of one busy frame against the real key
// store with the whole guest state registered.
//
// Three host-frame refreshes (main, tick and render each make one) and a
// render that fills every pool: 5,000 lines and 5,000 rects, 4,096 single
// sprites and 2,048 texts taken from the guest's literal table, each text
// looked up and copied by key through the runtime. Target: 1 ms together.
// The frame is checked against the runtime's acceptance before timing.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "guest/app/registration.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/host_frame.h"
#include "guest/guest_literals.h"
#include "guest/guest_state.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

using namespace gfx_cmd;

namespace {

// Literals short enough for 2,048 of them to share the 65,536 text bytes.
std::vector<uint32_t> short_text_keys(void) {
    std::vector<uint32_t> keys;
    for (const guest::Literal &literal : guest::kLiterals) {
        if (literal.length >= 1 && literal.length <= 30) keys.push_back(literal.key);
    }
    return keys;
}

void fill_lanes(void) {
    for (int i = 0; i < 768; ++i) host_i32[i] = i % 7;
    for (int i = 0; i < 64; ++i) host_f32[i] = static_cast<float>(i) * 1.5f;
    host_f32[50] = 2000;
    host_f32[51] = 900;
}

void busy_frame(const std::vector<uint32_t> &texts) {
    gfx_frame_begin();
    gfx_set_clear_colour(0.1f, 0.2f, 0.3f, 1);
    for (int n = 0; n < 5000; ++n) {
        float x = static_cast<float>(n % 2000);
        gfx_emit_line(x, 0, x, 900, 1, 1, 1, 1);
        gfx_fill_rect(x, 10, 4, 4, 0.5f, 0.5f, 0.5f, 1);
    }
    for (int j = 0; j < kMaxInstances; ++j) {
        gfx_draw_sprite_rotated(1, static_cast<float>(j % 2000), 100, 16, 16, j % 360, 255);
    }
    for (int t = 0; t < kMaxTexts; ++t) {
        gfx_emit_text(1, texts[static_cast<size_t>(t) % texts.size()], static_cast<float>(t), 50, 1, 1, 1, 1);
    }
    gfx_frame_end(0);
}

void one_frame(const std::vector<uint32_t> &texts) {
    host_frame_read();
    host_frame_read();
    host_frame_read();
    busy_frame(texts);
}

bool every_pool_full(void) {
    const int32_t *w = gfx_cmd_i32;
    bool full = w[kWordLines] == 5000 && w[kWordRects] == 5000 && w[kWordInstances] == kMaxInstances &&
                w[kWordRuns] == kMaxRuns && w[kWordTexts] == kMaxTexts && (w[kWordFlags] & kFlagComplete) != 0;
    bool nothing_refused = w[kWordLinesRefused] == 0 && w[kWordRectsRefused] == 0 && w[kWordTextsRefused] == 0 &&
                           w[kWordRunsRefused] == 0 && w[kWordOrderRefused] == 0;
    return full && nothing_refused && gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32) == GFX_ACCEPTED;
}

}  // namespace

int main() {
    aot_reset();
    aot_register_guest_state();
    if (!aot_bindings_complete() || !runtime_bind_host_buffers()) {
        printf("the guest state could not be bound\n");
        return 1;
    }
    fill_lanes();
    const std::vector<uint32_t> texts = short_text_keys();
    one_frame(texts);
    if (!every_pool_full()) {
        printf("the busy frame did not fill every pool, or was refused\n");
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        uint64_t start = SDL_GetTicksNS();
        one_frame(texts);
        times.push_back(static_cast<double>(SDL_GetTicksNS() - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    printf(
        "three host-frame refreshes and a render filling every pool (10,000 primitives, 4,096 sprites, 2,048 "
        "texts): median %.3f ms, p99 %.3f ms  target 1 ms (%s)\n",
        median, times[times.size() * 99 / 100], median <= 1.0 ? "met" : "MISSED");
    aot_reset();
    return 0;
}
