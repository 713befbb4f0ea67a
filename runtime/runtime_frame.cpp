// One frame of the loop: quit check, host frame (live or replayed), tick,
// replay verification, render, then the draw commands to graphics.
#include <SDL3/SDL.h>

#include <cstdio>

#include "runtime/gfx/graphics.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/host_buffers.h"
#include "runtime/input.h"
#include "runtime/runtime.h"
#include "runtime/runtime_state.h"

namespace {

// Microseconds between two performance-counter readings; 0 when either is
// missing or the clock went backwards.
uint64_t counter_micros(uint64_t start, uint64_t end) {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    if (start == 0 || end == 0 || end < start || frequency == 0) return 0;
    return (end - start) * 1000000u / frequency;
}

// Feeds this tick's recorded lanes. 0 on success, else the frame's status.
int32_t feed_replay_input(const HostBuffers *buffers) {
    int32_t result = replay_input_for_tick(&g_runtime.replay, g_runtime.expected_tick, buffers->host_i32, 768,
                                           buffers->host_f32, 64);
    runtime_refresh_receipts();
    if (result == 0) return 0;
    fprintf(stderr, "Talvex replay input failed: %s (%s)\n", g_runtime.live_receipt.code,
            g_runtime.live_receipt.diagnostic);
    return result == -9 ? -5 : -1;
}

// Checks the tick just run against the recording. 0 go on, 1 final state
// verified, otherwise the frame's (negative) status.
int32_t verify_replay_tick(void) {
    int32_t result = replay_verify_tick(&g_runtime.replay, g_runtime.expected_tick);
    runtime_refresh_receipts();
    if (result == -9) {
        fprintf(stderr, "Talvex replay diverged: %s\n", g_runtime.live_receipt.diagnostic);
        return -5;
    }
    if (result != 0 && result != 1) {
        fprintf(stderr, "Talvex replay verification failed: %s (%s)\n", g_runtime.live_receipt.code,
                g_runtime.live_receipt.diagnostic);
        return -1;
    }
    g_runtime.expected_tick += 1;
    return result;
}

int32_t call_entry(int32_t which, int32_t (*entry)(void)) {
    g_runtime.last_entry = which;
    g_runtime.last_entry_code = entry();
    return g_runtime.last_entry_code;
}

// A frame's work; `draw` false leaves the window as it is (a hurried tick).
int32_t run_frame(bool draw) {
    if (!g_runtime.initialized) return -2;
    if (runtime_quit_requested()) {
        fputs("Talvex mobile runtime received a quit event before the frame\n", stderr);
        return 1;
    }
    const HostBuffers *buffers = runtime_host_buffers();
    if (!g_runtime.replay_active) {
        host_frame_write(buffers->host_i32, buffers->host_f32);
    } else {
        int32_t unused_key_lanes[kKeyStates];
        input_take_key_lanes(unused_key_lanes);
    }
    runtime_apply_window_request();
    if (g_runtime.replay_active) {
        int32_t fed = feed_replay_input(buffers);
        if (fed != 0) return fed;
    }

    bool timed = perf_overlay_enabled();
    uint64_t tick_start = timed ? SDL_GetPerformanceCounter() : 0;
    int32_t code = call_entry(RUNTIME_ENTRY_TICK, g_runtime.entries.tick);
    uint64_t tick_end = timed ? SDL_GetPerformanceCounter() : 0;
    if (code != 0) {
        fprintf(stderr, "Talvex mobile tick entry requested stop with code %d\n", code);
        return 1;
    }

    bool final_verified = false;
    if (g_runtime.replay_active) {
        int32_t verified = verify_replay_tick();
        if (verified < 0) return verified;
        final_verified = verified == 1;
    }

    uint64_t render_start = timed ? SDL_GetPerformanceCounter() : 0;
    code = call_entry(RUNTIME_ENTRY_RENDER, g_runtime.entries.render);
    uint64_t render_end = timed ? SDL_GetPerformanceCounter() : 0;
    if (code != 0) {
        fprintf(stderr, "Talvex mobile render entry requested stop with code %d\n", code);
        return 1;
    }
    if (timed) {
        perf_overlay_record_durations(counter_micros(tick_start, tick_end), counter_micros(render_start, render_end));
    }

    if (draw) gfx_render_frame(buffers->gfx_cmd_i32, buffers->gfx_cmd_f32, buffers->gfx_cmd_u8);
    runtime_clear_pump_mark();
    return final_verified ? 1 : 0;
}

}  // namespace

int32_t runtime_frame(void) {
    return run_frame(true);
}

int32_t runtime_frame_undrawn(void) {
    return run_frame(false);
}
