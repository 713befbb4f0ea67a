// Overhead rally's race record set by hand, field by field as the race
// keeps it, for the tests of the host's screen: a running race of a few
// cars on the top straight, and the host-frame pointers that steer.
#pragma once

#include <cstdint>

#include "guest/guest_state.h"

namespace guest_test {

struct RallyCar {
    int32_t x, y, heading, speed, lap, checkpoint, collision_sequence, input;
};

// A race of `count` cars (seats 0..count - 1) in its racing phase, the
// countdown over, car i at (900 + 100 i, 300) heading +x at speed 10.
inline void rally_race_by_hand(int32_t count, int32_t seed = 7, int32_t epoch = 1, int32_t ticks = 100) {
    rally_phase = 1;
    rally_seed = seed;
    rally_session_epoch = epoch;
    rally_simulation_ticks = ticks;
    rally_countdown = 0;
    rally_winner_mask = 0;
    rally_active_count = count;
    rally_active_mask = (1 << count) - 1;
    for (int32_t i = 0; i < 8; ++i) {
        bool racing = i < count;
        rally_active[i] = racing ? 1 : 0;
        rally_x[i] = racing ? 900 + 100 * i : 0;
        rally_y[i] = racing ? 300 : 0;
        rally_heading[i] = 0;
        rally_speed[i] = racing ? 10 : 0;
        rally_lap[i] = rally_checkpoint[i] = rally_collision_sequence[i] = rally_input[i] = 0;
        rally_collision[i] = 0;
    }
}

inline void rally_set_car(int32_t i, const RallyCar &c) {
    rally_x[i] = c.x, rally_y[i] = c.y, rally_heading[i] = c.heading, rally_speed[i] = c.speed;
    rally_lap[i] = c.lap, rally_checkpoint[i] = c.checkpoint;
    rally_collision_sequence[i] = c.collision_sequence, rally_input[i] = c.input;
}

// The race one simulation tick on, with nothing else changed.
inline void rally_next_tick(void) {
    rally_simulation_ticks += 1;
}

// Host-frame pointer `slot` on a design-sized display (2000 x 900).
inline void rally_pointer(int32_t slot, float x, float y, bool down, bool released) {
    runtime_host_frame::display::logical_width = 2000;
    runtime_host_frame::display::logical_height = 900;
    if (runtime_host_frame::pointer_count < slot + 1) runtime_host_frame::pointer_count = slot + 1;
    runtime_host_frame::pointers::x_logical[slot] = x;
    runtime_host_frame::pointers::y_logical[slot] = y;
    runtime_host_frame::pointers::is_down[slot] = down ? 1 : 0;
    runtime_host_frame::pointers::went_down[slot] = 0;
    runtime_host_frame::pointers::went_up[slot] = released ? 1 : 0;
}

}  // namespace guest_test
