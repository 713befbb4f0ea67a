// bench_rally_frame: the guest's tick and render of the overhead rally
// screen against the real key store with the whole guest state registered.
//
// Eight cars at the finish, every one a winner (its brackets), off the road
// (its skid marks) and steering (its turned marker): the busiest the rally's
// world view gets, with the panels, the status card and the results around
// it. Each frame is checked against the runtime's acceptance before timing.
// Target: 1 ms, the frame goal.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "guest/app/guest_entries.h"
#include "guest/app/registration.h"
#include "guest/guest_state.h"
#include "guest/shell/practice.h"
#include "runtime/gfx/command_layout.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

namespace {

constexpr int32_t kCars = 8;
constexpr int32_t kLinesPerCar = 2 + 1 + 8;  // skid marks, steering marker, brackets

// The race as the rally keeps it: finished, all eight cars winning, each
// on the grass beside the top straight and holding left.
void finished_race(void) {
    rally_phase = 2;
    rally_seed = 3;
    rally_session_epoch = 1;
    rally_simulation_ticks = 9000;
    rally_countdown = 0;
    rally_active_count = kCars;
    rally_active_mask = (1 << kCars) - 1;
    rally_winner_mask = rally_active_mask;
    for (int32_t i = 0; i < kCars; ++i) {
        rally_active[i] = 1;
        rally_x[i] = 700 + 80 * i;
        rally_y[i] = 100;
        rally_heading[i] = (4 * i) % 32;
        rally_speed[i] = 8;
        rally_lap[i] = 3;
        rally_input[i] = 1;
    }
}

// Practice's local session (the host and the bot seated), the rally started.
void rally_screen_open(void) {
    shell::practice_enter();
    entry_navigation::route = 4;
    app::lobby = 2;
    app::game_started = 1;
    selected_game = 10;
    finished_race();
}

void one_frame(void) {
    guest_entry_tick();
    guest_entry_render();
}

bool frame_accepted(void) {
    const int32_t *w = gfx_cmd_i32;
    bool complete = (w[gfx_cmd::kWordFlags] & gfx_cmd::kFlagComplete) != 0;
    return complete && w[gfx_cmd::kWordLines] >= kCars * kLinesPerCar &&
           gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32) == GFX_ACCEPTED;
}

}  // namespace

int main() {
    aot_reset();
    aot_register_guest_state();
    if (!aot_bindings_complete() || !runtime_bind_host_buffers()) {
        printf("the guest state could not be bound\n");
        return 1;
    }
    guest_entry_main();
    host_f32[50] = 2000;
    host_f32[51] = 900;
    rally_screen_open();
    one_frame();
    if (!frame_accepted()) {
        printf("the rally frame was refused or did not draw every car's lines (%d lines; route %d, screen %d, "
               "game %d, race phase %d)\n",
               gfx_cmd_i32[gfx_cmd::kWordLines], entry_navigation::route, app::lobby, selected_game, rally_phase);
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < 600; ++i) {
        uint64_t start = SDL_GetTicksNS();
        one_frame();
        bool accepted = gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32) == GFX_ACCEPTED;
        times.push_back(static_cast<double>(SDL_GetTicksNS() - start) / 1e6);
        if (!accepted) {
            printf("frame %d was refused\n", i);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    printf(
        "the rally screen's tick, render and validation with eight cars (%d lines): median %.3f ms, p99 %.3f ms  "
        "target 1 ms (%s)\n",
        gfx_cmd_i32[gfx_cmd::kWordLines], median, times[times.size() * 99 / 100], median <= 1.0 ? "met" : "MISSED");
    aot_reset();
    return 0;
}
