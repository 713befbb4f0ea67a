// bench_rally_tick: one overhead rally race tick with eight cars, plus the
// views and hashes of the seven seats the room sends them to (the host's
// own seat draws from the race directly), against the real key store (the
// scheduler's reads go through it). Every car steers from the practice
// bot's input, sent every sixth tick outside the timing, so the cars
// spread round the track, collide and go off the road. Target: 50 us.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "guest/app/registration.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "runtime/key_store.h"

namespace {

using namespace party_games;

constexpr int32_t kCars = 8;
constexpr int32_t kTicks = 6000;

int32_t sequence = 0;

// Every car's input, as its phone would send it every sixth tick.
void send_inputs(void) {
    sequence += 1;
    int32_t turn = rally_turn_rounded();
    for (int32_t car = 0; car < kCars; ++car) {
        // Each car aims for its own waypoint; the bot's one field is shared.
        practice_rally_waypoint = (car * 3 + sequence / 200) % 12;
        rally_apply_input(1, sequence, turn, car, shell::practice_rally_bot_input(car));
    }
}

uint32_t tick_and_views(int32_t revision) {
    uint32_t mix = static_cast<uint32_t>(rally_tick());
    for (int32_t seat = 1; seat < kCars; ++seat) mix ^= rally_snapshot_hash(seat, revision);
    return mix;
}

}  // namespace

int main() {
    aot_reset();
    aot_register_guest_state();
    if (!aot_bindings_complete()) {
        printf("the guest state could not be bound\n");
        return 1;
    }
    if (rally_start_race(7, 255, kCars, 1) != 1) {
        printf("the race did not start\n");
        return 1;
    }
    std::vector<double> times;
    uint32_t mix = 0;
    for (int32_t t = 0; t < kTicks; ++t) {
        if (rally_phase != 1) {
            rally_start_race(7 + t, 255, kCars, 1);
            sequence = 0;
        }
        if (t % 6 == 0) send_inputs();
        uint64_t start = SDL_GetTicksNS();
        mix ^= tick_and_views(t);
        times.push_back(static_cast<double>(SDL_GetTicksNS() - start) / 1e3);
    }
    if (rally_desync != 0) {
        printf("the race lost its scheduler\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    printf("overhead rally, eight cars: one race tick and seven seats' views with hashes: median %.2f us, p99 %.2f us"
           "  target 50 us (%s)  [%08x]\n",
           median, times[times.size() * 99 / 100], median <= 50.0 ? "met" : "MISSED", mix);
    aot_reset();
    return 0;
}
