// Overhead rally's state hash and the view every car's seat is sent: 57
// words (the race, four words a car, every car's place in the race's
// running order, then the cars whose phones dropped), the packed car word
// and the view's hash. All hashes wrap in 32 bits.
#include <cstdint>

#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"

namespace party_games {

namespace {

constexpr int32_t kCars = 8;
constexpr int32_t kSnapshotWords = kRallyViewWords;
constexpr int32_t kPlaceWords = 48;  // the first of the eight places
constexpr int32_t kAwayWord = 56;
constexpr int32_t kViewVersion = 3;
constexpr int32_t kInputDelay = 12;
constexpr int32_t kLaps = 3;

uint32_t u(int32_t v) {
    return static_cast<uint32_t>(v);
}

uint32_t car_hash(uint32_t h, int32_t i) {
    uint32_t t = 53u * h + u(rally_x[i]) + 3u * u(rally_y[i]) + 7u * u(rally_heading[i]) + 11u * u(rally_speed[i]) +
                 13u * u(rally_lap[i]) + 17u * u(rally_checkpoint[i]) + u(rally_collision[i]) + 23u * u(rally_input[i]) +
                 29u * u(rally_motion_remainder_x[i]) + 31u * u(rally_motion_remainder_y[i]) +
                 37u * u(rally_steering_phase[i]) + 41u * u(rally_acceleration_phase[i]) +
                 43u * u(rally_brake_phase[i]) + 47u * u(rally_grass_phase[i]) + 101u * u(rally_collision_sequence[i]);
    if (rally_active[i] != 0) t += 19u;
    if (rally_collision_previous[i] != 0) t += 103u;
    return 79u * t + 83u * u(rally_sequence[i]) + 89u * u(rally_epoch[i]) + 97u * u(rally_scheduled_input[i]);
}

bool is_car(int32_t seat) {
    return seat >= 0 && seat < kCars && seat < rally_active_count && rally_active[seat] != 0;
}

}  // namespace

uint32_t rally_state_hash(void) {
    uint32_t h = 17u + 29u * u(rally_phase) + 31u * u(rally_seed) + 37u * u(rally_active_mask) +
                 41u * u(rally_active_count) + 43u * u(rally_winner_mask) + 47u * u(rally_countdown) +
                 59u * u(rally_countdown_phase) + 61u * u(rally_simulation_ticks) + 67u * u(rally_desync) +
                 71u * u(rally_last_applied_tick) + 73u * u(rally_session_epoch);
    for (int32_t i = 0; i < kCars; ++i) h = car_hash(h, i);
    return h;
}

int32_t rally_car_word(int32_t car) {
    if (car < 0 || car >= kCars) return 0;
    uint32_t word = u(rally_heading[car]) + 32u * u(rally_speed[car]) + 1024u * u(rally_lap[car]) +
                    4096u * u(rally_checkpoint[car]) + 16384u * u(rally_collision[car]) +
                    (rally_active[car] != 0 ? 32768u : 0u) + 65536u * u(rally_collision_sequence[car]);
    return static_cast<int32_t>(word);
}

int32_t rally_build_snapshot(int32_t seat) {
    if (!is_car(seat)) {
        rally_snapshot_word_count = 0;
        return 0;
    }
    int32_t *w = rally_snapshot_words;
    for (int32_t &word : rally_snapshot_words) word = 0;
    w[0] = kViewVersion;
    w[1] = rally_phase;
    w[2] = rally_turn_rounded();
    w[3] = rally_scheduler_tick;
    w[4] = rally_seed;
    w[5] = rally_active_mask;
    w[6] = rally_active_count;
    w[7] = rally_winner_mask;
    w[8] = kInputDelay;
    w[9] = kLaps;
    w[10] = rally_countdown;
    w[11] = static_cast<int32_t>(rally_state_hash());
    w[12] = rally_last_applied_tick;
    w[13] = rally_desync;
    for (int32_t i = 0; i < kCars; ++i) {
        w[14 + 4 * i] = rally_x[i];
        w[15 + 4 * i] = rally_y[i];
        w[16 + 4 * i] = rally_car_word(i);
        w[17 + 4 * i] = rally_input[i];
    }
    w[46] = rally_simulation_ticks;
    w[47] = rally_session_epoch;
    // The places the race keeps, so that every phone shows the host's order.
    for (int32_t i = 0; i < kCars; ++i) w[kPlaceWords + i] = rally_race_place(i);
    // The cars whose phones dropped, so that every phone marks them as the
    // host does: gone (bits 0..7) or reconnecting (bits 8..15).
    w[kAwayWord] = shell::game_players_away_word() & (rally_active_mask | rally_active_mask << 8);
    rally_snapshot_word_count = kSnapshotWords;
    return kSnapshotWords;
}

uint32_t rally_snapshot_hash(int32_t seat, int32_t revision) {
    if (rally_build_snapshot(seat) == 0) return 0;
    uint32_t h = 37u * u(revision) + 23u;
    for (int32_t k = 0; k < kSnapshotWords; ++k) h = 43u * h + u(rally_snapshot_words[k]);
    return h;
}

}  // namespace party_games
