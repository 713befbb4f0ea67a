// Overhead rally's race: start and reset, one simulation tick (inputs from
// the scheduler, steering, speed, braking, grass, movement, collisions,
// checkpoints and laps, the countdown and the finish), the input command
// and the seat hooks. All in 32-bit integers on guest globals, so that the
// same inputs always give the same race.
#include <cstdint>

#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "runtime/state_key.h"

namespace party_games {

namespace {

constexpr int32_t kCars = 8;
constexpr int32_t kCountdown = 10;
constexpr int32_t kPhaseTicks = 6;  // steering, braking, grass and countdown steps
constexpr int32_t kTopSpeed = 10;
constexpr int32_t kMotionUnit = 1728;
constexpr int32_t kWorldMin = 32;
constexpr int32_t kWorldMaxX = 2528;
constexpr int32_t kWorldMaxY = 1408;
constexpr int32_t kContact = 2304;  // 48 units, squared
constexpr int32_t kLaps = 3;

// The exchange arrays, by their state keys.
constexpr uint32_t kButtonsKey = talvex::fnv1a("rally_scheduler_buttons");
constexpr uint32_t kAxisXKey = talvex::fnv1a("rally_scheduler_axis_x");
constexpr uint32_t kAxisYKey = talvex::fnv1a("rally_scheduler_axis_y");
constexpr uint32_t kSequencesKey = talvex::fnv1a("rally_scheduler_sequences");
constexpr uint32_t kEpochsKey = talvex::fnv1a("rally_scheduler_epochs");
constexpr uint32_t kActiveKey = talvex::fnv1a("rally_scheduler_active");

// T[n] for n = 0..16; T[32 - n] = T[n].
constexpr int32_t kHeadingHalf[17] = {256, 251, 237, 213, 181, 139, 98, 50, 0, -50, -98, -139, -181, -213, -237, -251, -256};

// The cars of the race, bounded by the arrays (a restored state may hold
// anything).
int32_t car_count(void) {
    if (rally_active_count < 0) return 0;
    return rally_active_count > kCars ? kCars : rally_active_count;
}

// Speed scaled by 3/5, as braking and grass slow a car.
int32_t slowed(int32_t speed) {
    return static_cast<int32_t>(static_cast<int64_t>(speed) * 3 / 5);
}

void clear_car(int32_t i) {
    rally_active[i] = 0;
    rally_x[i] = rally_y[i] = rally_old_x[i] = rally_old_y[i] = 0;
    rally_heading[i] = rally_speed[i] = rally_lap[i] = rally_checkpoint[i] = 0;
    rally_collision[i] = rally_collision_previous[i] = rally_collision_sequence[i] = 0;
    rally_input[i] = rally_motion_remainder_x[i] = rally_motion_remainder_y[i] = 0;
    rally_steering_phase[i] = rally_acceleration_phase[i] = rally_brake_phase[i] = rally_grass_phase[i] = 0;
    rally_sequence[i] = rally_scheduled_input[i] = 0;
    rally_epoch[i] = 1;
    rally_scheduler_buttons[i] = rally_scheduler_axis_x[i] = rally_scheduler_axis_y[i] = 0;
    rally_scheduler_sequences[i] = rally_scheduler_active[i] = 0;
    rally_scheduler_epochs[i] = 1;
}

// Reads each car's input now in effect. A change of steering or a fresh
// brake takes effect on this very tick.
void take_inputs(void) {
    for (int32_t i = 0; i < car_count(); ++i) {
        if (rally_scheduler_read_current(i, kButtonsKey, kAxisXKey, kAxisYKey) != 0) continue;
        int32_t a = rally_scheduler_buttons[0];
        int32_t held = rally_input[i];
        if (rally_input_steers_left(a) != rally_input_steers_left(held) ||
            rally_input_steers_right(a) != rally_input_steers_right(held)) {
            rally_steering_phase[i] = 5;
        }
        if (rally_control_is_braking(a) != 0 && rally_control_is_braking(held) == 0) rally_brake_phase[i] = 5;
        rally_input[i] = a;
    }
}

void steer(int32_t i, int32_t a) {
    int32_t turn = rally_input_steers_left(a) != 0 ? 31 : rally_input_steers_right(a) != 0 ? 1 : 0;
    if (turn == 0) {
        rally_steering_phase[i] = 0;
        return;
    }
    rally_steering_phase[i] += 1;
    if (rally_steering_phase[i] >= kPhaseTicks) {
        rally_heading[i] = ((rally_heading[i] + turn) % 32 + 32) % 32;
        rally_steering_phase[i] = 0;
    }
}

void change_speed(int32_t i, int32_t a, int32_t on_track) {
    rally_acceleration_phase[i] += 2;
    if (rally_acceleration_phase[i] >= 6) {
        rally_acceleration_phase[i] -= 6;
        if (rally_speed[i] < kTopSpeed) rally_speed[i] += 1;
    }
    if (rally_control_is_braking(a) != 0) {
        rally_brake_phase[i] += 1;
        if (rally_brake_phase[i] >= kPhaseTicks) {
            rally_speed[i] = slowed(rally_speed[i]);
            rally_brake_phase[i] = 0;
        }
    } else {
        rally_brake_phase[i] = 0;
    }
    if (on_track == 0) {
        rally_grass_phase[i] += 1;
        if (rally_grass_phase[i] >= kPhaseTicks) {
            rally_speed[i] = slowed(rally_speed[i]);
            rally_grass_phase[i] = 0;
        }
    } else {
        rally_grass_phase[i] = 0;
    }
}

// Whole units of one axis's motion; the rest stays in the remainder, in
// 1/1728 of a unit, with the sign of the motion.
int32_t whole_steps(int32_t speed, int32_t component, int32_t *remainder) {
    int64_t r = static_cast<int64_t>(*remainder) + static_cast<int64_t>(speed) * component;
    int64_t q = r / kMotionUnit;  // truncates toward zero
    *remainder = static_cast<int32_t>(r - q * kMotionUnit);
    return static_cast<int32_t>(q);
}

// The world's edge stops the car on that axis, halves its speed and drops
// that axis's remainder.
void keep_in_world(int32_t i, int32_t *position, int32_t *remainder, int32_t steps, int32_t world_max) {
    int64_t p = static_cast<int64_t>(*position) + steps;
    if (p < kWorldMin || p > world_max) {
        p = p < kWorldMin ? kWorldMin : world_max;
        rally_speed[i] /= 2;
        *remainder = 0;
    }
    *position = static_cast<int32_t>(p);
}

void move_car(int32_t i, int32_t a) {
    if (rally_active[i] == 0) return;
    rally_input[i] = a;
    if (rally_countdown > 0) {
        rally_speed[i] = 0;
        return;
    }
    steer(i, a);
    change_speed(i, a, rally_on_track(rally_x[i], rally_y[i]));
    // Both axes move at the speed of this tick; only then does an edge
    // halve it.
    int32_t qx = whole_steps(rally_speed[i], rally_heading_x(rally_heading[i]), &rally_motion_remainder_x[i]);
    int32_t qy = whole_steps(rally_speed[i], rally_heading_y(rally_heading[i]), &rally_motion_remainder_y[i]);
    keep_in_world(i, &rally_x[i], &rally_motion_remainder_x[i], qx, kWorldMaxX);
    keep_in_world(i, &rally_y[i], &rally_motion_remainder_y[i], qy, kWorldMaxY);
}

int64_t squared_distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    int64_t dx = static_cast<int64_t>(ax) - bx, dy = static_cast<int64_t>(ay) - by;
    return dx * dx + dy * dy;
}

bool touching(int32_t i, int32_t j) {
    return squared_distance(rally_x[i], rally_y[i], rally_x[j], rally_y[j]) <= kContact;
}

// A car joins a contact: the contact counts once, when it begins.
void mark_contact(int32_t i) {
    if (rally_collision[i] == 0 && rally_collision_previous[i] == 0) {
        rally_collision_sequence[i] = static_cast<int32_t>((static_cast<int64_t>(rally_collision_sequence[i]) + 1) % 32768);
    }
    rally_collision[i] = 1;
}

bool moved(int32_t i) {
    return rally_x[i] != rally_old_x[i] || rally_y[i] != rally_old_y[i];
}

// Whether car i pressed into car j in this tick: it drove (moved by its own
// motion, not by a shove or a slide), and its heading points at where j
// stood at the start of the tick, 45 degrees off the line between them at
// most. The heading decides, not the whole-unit step: at low speed a car
// steps one axis at a time, and a single step can bring it nearer to a car
// it is steering away from. A car heading further off that line (beside
// the other, or turning away from it) does not press: it slides along the
// other car instead.
bool presses_into(int32_t i, int32_t j, const bool drove[kCars]) {
    if (!drove[i]) return false;
    int64_t dx = static_cast<int64_t>(rally_old_x[j]) - rally_old_x[i];
    int64_t dy = static_cast<int64_t>(rally_old_y[j]) - rally_old_y[i];
    int64_t hx = rally_heading_x(rally_heading[i]), hy = rally_heading_y(rally_heading[i]);
    int64_t along = hx * dx + hy * dy, across = hx * dy - hy * dx;
    return along > 0 && along >= (across < 0 ? -across : across);
}

int32_t clamped(int64_t v, int32_t world_max) {
    return static_cast<int32_t>(v < kWorldMin ? kWorldMin : v > world_max ? world_max : v);
}

// What the contacts of one tick have done to each car so far: `held` for a
// car that pressed into another and went back, with the step it had taken
// and its speed before the contact.
struct ContactTick {
    bool drove[kCars] = {};
    bool held[kCars] = {};
    int32_t step_x[kCars] = {}, step_y[kCars] = {}, speed_before[kCars] = {};
};

// A car that pressed into another goes back to where it was at the start
// of the tick and loses half its speed and its leftover motion.
void hold(ContactTick *t, int32_t i) {
    t->held[i] = true;
    t->step_x[i] = rally_x[i] - rally_old_x[i];
    t->step_y[i] = rally_y[i] - rally_old_y[i];
    t->speed_before[i] = rally_speed[i];
    rally_x[i] = rally_old_x[i];
    rally_y[i] = rally_old_y[i];
    rally_speed[i] /= 2;
    rally_motion_remainder_x[i] = 0;
    rally_motion_remainder_y[i] = 0;
}

// Whether car i, were it at (x, y), would touch any active car but itself
// and `except`.
bool would_touch_another(int32_t i, int32_t except, int32_t x, int32_t y) {
    for (int32_t k = 0; k < kCars; ++k) {
        if (k == i || k == except || rally_active[k] == 0) continue;
        if (squared_distance(x, y, rally_x[k], rally_y[k]) <= kContact) return true;
    }
    return false;
}

// Steps car i one unit away from car j, along whichever of the eight
// directions lies nearest the line from j to i, within the world.
void step_away(int32_t i, int32_t j) {
    int64_t dx = static_cast<int64_t>(rally_x[i]) - rally_x[j];
    int64_t dy = static_cast<int64_t>(rally_y[i]) - rally_y[j];
    if (dx == 0 && dy == 0) dx = i < j ? -1 : 1;  // on top of each other: the lower car to the left
    int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int32_t sx = 2 * ax >= ay ? (dx > 0 ? 1 : dx < 0 ? -1 : 0) : 0;
    int32_t sy = 2 * ay >= ax ? (dy > 0 ? 1 : dy < 0 ? -1 : 0) : 0;
    rally_x[i] = clamped(static_cast<int64_t>(rally_x[i]) + sx, kWorldMaxX);
    rally_y[i] = clamped(static_cast<int64_t>(rally_y[i]) + sy, kWorldMaxY);
}

// Car b, pressed into by the faster car a and not pressing back, is
// shoved away from a, a unit for each unit of a's step in this tick, along
// the line between them: met squarely it is pushed on ahead, met off centre
// it is pushed aside, out of a's way. It is not shoved into a third car nor
// beyond the world's edge, and its speed and leftover motion stay as they
// are.
void shove(const ContactTick &t, int32_t a, int32_t b) {
    const int32_t speed_b = t.held[b] ? t.speed_before[b] : rally_speed[b];
    if (speed_b >= t.speed_before[a]) return;
    int32_t ax = t.step_x[a] < 0 ? -t.step_x[a] : t.step_x[a], ay = t.step_y[a] < 0 ? -t.step_y[a] : t.step_y[a];
    for (int32_t n = ax > ay ? ax : ay; n > 0; --n) {
        const int32_t x = rally_x[b], y = rally_y[b];
        step_away(b, a);
        if (would_touch_another(b, a, rally_x[b], rally_y[b])) {
            rally_x[b] = x;
            rally_y[b] = y;
            return;
        }
    }
}

// Every pair of active cars within reach: both are marked; a car that
// pressed into the other and was not yet held goes back (then shoving the
// other along when that is slower and did not press back). Returns whether
// any car went back in this pass, and sets `touching_any`.
bool hold_pressing_cars(ContactTick *t, bool *touching_any) {
    bool any_held = false;
    *touching_any = false;
    for (int32_t i = 0; i < kCars; ++i) {
        for (int32_t j = i + 1; j < kCars; ++j) {
            if (rally_active[i] == 0 || rally_active[j] == 0 || !touching(i, j)) continue;
            mark_contact(i);
            mark_contact(j);
            *touching_any = true;
            bool i_presses = !t->held[i] && presses_into(i, j, t->drove);
            bool j_presses = !t->held[j] && presses_into(j, i, t->drove);
            if (i_presses) hold(t, i);
            if (j_presses) hold(t, j);
            if (i_presses && !j_presses && !presses_into(j, i, t->drove)) shove(*t, i, j);
            if (j_presses && !i_presses && !presses_into(i, j, t->drove)) shove(*t, j, i);
            any_held = any_held || i_presses || j_presses;
        }
    }
    return any_held;
}

// Cars within reach that are not held slide apart: each that moved in
// this tick, or that overlaps the other (nearer than the reach), steps a
// unit away from it. Two cars standing just within reach stay. Returns
// whether any car stepped.
bool slide_apart(const ContactTick &t) {
    bool any = false;
    for (int32_t i = 0; i < kCars; ++i) {
        for (int32_t j = i + 1; j < kCars; ++j) {
            if (rally_active[i] == 0 || rally_active[j] == 0 || !touching(i, j)) continue;
            bool overlap = squared_distance(rally_x[i], rally_y[i], rally_x[j], rally_y[j]) < kContact;
            bool i_steps = !t.held[i] && (overlap || moved(i));
            bool j_steps = !t.held[j] && (overlap || moved(j));
            if (i_steps) step_away(i, j);
            if (j_steps) step_away(j, i);
            any = any || i_steps || j_steps;
        }
    }
    return any;
}

// Only a car that pressed into another goes back, at half speed; a head-on
// contact does that to both. A car that was pressed into keeps its move,
// its speed and its leftover motion (were it slowed too, a car coming up
// behind it, bumping it every few ticks, would hold it where it stands
// however its driver steers), and a slower one is shoved along. Putting a
// car back can leave it within reach of another (a car that came up behind
// it): pass after pass, a car that pressed goes back too. Cars then still
// within reach that did not press slide apart a unit a pass: a car beside
// another, or turning away from it, keeps its move and slides along it
// instead of being held, and cars left overlapping (at the world's edge, in
// a pile) come apart over a few ticks. Two cars that both pressed stay
// where they were.
void resolve_collisions(void) {
    constexpr int32_t kPasses = 16;
    for (int32_t i = 0; i < kCars; ++i) rally_collision[i] = 0;
    ContactTick t;
    for (int32_t i = 0; i < kCars; ++i) t.drove[i] = moved(i);
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        bool touching_any = false;
        if (hold_pressing_cars(&t, &touching_any)) continue;
        if (!touching_any || !slide_apart(t)) break;
    }
    for (int32_t i = 0; i < kCars; ++i) rally_collision_previous[i] = rally_collision[i] == 1 ? 1 : 0;
}

void update_checkpoint(int32_t i) {
    if (rally_active[i] == 0 || rally_on_track(rally_x[i], rally_y[i]) == 0) return;
    int32_t c = rally_checkpoint[i];
    if (rally_in_checkpoint_zone(rally_x[i], rally_y[i], c) == 0) return;
    if (c == 3) rally_lap[i] += 1;
    rally_checkpoint[i] = ((c + 1) % 4 + 4) % 4;
}

void count_down(void) {
    if (rally_countdown <= 0) return;
    rally_countdown_phase += 1;
    if (rally_countdown_phase >= kPhaseTicks) {
        rally_countdown -= 1;
        rally_countdown_phase = 0;
    }
}

// Every car with three laps wins; several on one tick all win.
void check_finish(void) {
    int32_t winners = 0;
    for (int32_t i = 0; i < car_count(); ++i) {
        if (rally_lap[i] >= kLaps) winners |= rally_seat_bit(i);
    }
    if (winners == 0) return;
    rally_winner_mask = winners;
    rally_phase = 2;
    rally_scheduler_end_epoch();
}

// The start's seat load for a session past its first epoch: every seat
// takes the session's epoch.
int32_t load_seats(int32_t count, int32_t epoch) {
    for (int32_t i = 0; i < count; ++i) {
        rally_scheduler_epochs[i] = epoch;
        rally_scheduler_active[i] = 1;
        rally_epoch[i] = epoch;
    }
    return rally_scheduler_load_seats(1, 0, count, kButtonsKey, kAxisXKey, kAxisYKey, kSequencesKey, kEpochsKey,
                                      kActiveKey);
}

}  // namespace

int32_t rally_heading_x(int32_t heading) {
    int32_t n = (heading % 32 + 32) % 32;  // never negative
    return kHeadingHalf[n <= 16 ? n : 32 - n];
}

int32_t rally_heading_y(int32_t heading) {
    return rally_heading_x(heading % 32 - 8);
}

int32_t rally_input_valid(int32_t value) {
    return value >= 0 && value <= 6 ? 1 : 0;
}

int32_t rally_input_steers_left(int32_t input) {
    return input == 1 || input == 5 ? 1 : 0;
}

int32_t rally_input_steers_right(int32_t input) {
    return input == 2 || input == 6 ? 1 : 0;
}

int32_t rally_seat_bit(int32_t seat) {
    return seat >= 0 && seat < kCars ? 1 << seat : 0;
}

int32_t rally_mask_matches_count(int32_t mask, int32_t count) {
    if (count < 2 || count > kCars || mask < 1) return 0;
    return (1 << count) == mask + 1 ? 1 : 0;
}

void rally_reset(void) {
    rally_scheduler_reset();
    rally_phase = rally_seed = rally_active_mask = rally_active_count = rally_winner_mask = 0;
    rally_countdown = rally_countdown_phase = rally_simulation_ticks = rally_last_input = rally_desync = 0;
    rally_session_epoch = rally_last_applied_tick = rally_snapshot_word_count = 0;
    for (int32_t i = 0; i < kCars; ++i) clear_car(i);
    for (int32_t &word : rally_snapshot_words) word = 0;
}

int32_t rally_start_race(int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    if (seed < 1 || epoch < 1 || rally_mask_matches_count(mask, count) == 0) return 0;
    rally_reset();
    rally_seed = seed;
    rally_active_mask = mask;
    rally_active_count = count;
    rally_phase = 1;
    rally_session_epoch = epoch;
    rally_countdown = kCountdown;
    for (int32_t i = 0; i < kCars; ++i) rally_active[i] = i < count ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        // In 64 bits: seed + i overflows an i32 for the highest seeds.
        int32_t slot = static_cast<int32_t>((static_cast<int64_t>(seed) + i) % count);
        rally_x[i] = 860 + 112 * slot;
        rally_y[i] = 280 + 56 * (slot % 2);
    }
    if (rally_scheduler_start(60, 60, 10, 12, count) != 0) {
        rally_reset();
        return 0;
    }
    if (epoch < 2) return 1;
    if (load_seats(count, epoch) != 0) {
        rally_reset();
        return 0;
    }
    return 1;
}

int32_t rally_tick(void) {
    if (rally_phase != 1) return 0;
    if (rally_scheduler_advance() != 0) {
        rally_desync = 1;
        return 0;
    }
    rally_last_applied_tick = rally_scheduler_tick;
    take_inputs();
    for (int32_t i = 0; i < kCars; ++i) {
        rally_old_x[i] = rally_x[i];
        rally_old_y[i] = rally_y[i];
        rally_collision[i] = 0;
    }
    for (int32_t i = 0; i < car_count(); ++i) move_car(i, rally_input[i]);
    resolve_collisions();
    for (int32_t i = 0; i < car_count(); ++i) update_checkpoint(i);
    rally_simulation_ticks += 1;
    count_down();
    check_finish();
    return 1;
}

int32_t rally_apply_input(int32_t epoch, int32_t sequence, int32_t turn, int32_t seat, int32_t input) {
    if (rally_phase != 1 || rally_input_valid(input) == 0) return 8;
    if (seat < 0 || seat >= car_count() || rally_active[seat] == 0) return 5;
    if (epoch != rally_session_epoch || sequence < 1 || turn % 6 != 0) return 7;
    int32_t e = rally_scheduler_seat_epoch(seat);
    if (rally_scheduler_submit(seat, e, sequence, turn, input, 0, 0) != 0) return 7;
    rally_last_input = input;
    if (sequence > rally_sequence[seat]) rally_sequence[seat] = sequence;
    rally_epoch[seat] = e;
    rally_scheduled_input[seat] = input;
    return 0;
}

int32_t rally_seat_disconnect(int32_t seat) {
    if (seat < 0 || seat >= car_count() || rally_scheduler_seat_leave(seat) != 0) return 0;
    rally_input[seat] = 0;
    rally_epoch[seat] = rally_scheduler_seat_epoch(seat);
    return 1;
}

int32_t rally_seat_reconnect(int32_t seat) {
    if (seat < 0 || seat >= car_count() || rally_scheduler_seat_join(seat) != 0) return 0;
    rally_input[seat] = 0;
    rally_epoch[seat] = rally_scheduler_seat_epoch(seat);
    return 1;
}

}  // namespace party_games
