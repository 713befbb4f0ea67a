// bench_maze_step: one turn of maze bombers with four players as the host
// runs it: the practice bot's search for seat 1, the four seats' inputs for
// the turn (seats 0, 2 and 3 walk and bomb at random), one simulation step
// (its six ticks) and the four seats' views with their hashes. Target 20 us.
// A game that ends starts again on the next seed, outside the timing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/stage/lockstep.h"

namespace {

using namespace party_games;

constexpr int32_t kSeats = 4;
constexpr int32_t kTurns = 200000;
constexpr double kTargetUs = 20.0;

uint32_t random_state = 12345u;

// A walk in a random direction, now and then with a bomb.
int32_t random_input(void) {
    random_state = random_state * 1103515245u + 12345u;
    int32_t direction = static_cast<int32_t>((random_state >> 16) % 5);
    bool bomb = (random_state >> 8) % 8 == 0;
    return direction + (bomb ? kMazeBombBit : 0);
}

void start(int32_t seed) {
    lockstep::session_epoch = 1;
    maze_start(seed, (1 << kSeats) - 1, kSeats);
}

// One turn; the sum of the view hashes keeps the work from being dropped.
uint32_t play_turn(void) {
    int32_t turn = shell::lockstep_next_commit_turn();
    int32_t bot = shell::practice_maze_bot_input(1);
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        maze_apply_lockstep_input(1, turn, seat, seat == 1 ? bot : random_input());
    }
    for (int32_t tick = 0; tick < kMazeStepTicks; ++tick) maze_step();
    uint32_t sum = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) sum += static_cast<uint32_t>(maze_snapshot_hash(seat, turn));
    return sum;
}

}  // namespace

int main() {
    int32_t seed = 794;
    int32_t games = 1;
    start(seed);
    std::vector<double> times;
    times.reserve(kTurns);
    uint32_t sum = 0;
    for (int32_t i = 0; i < kTurns; ++i) {
        if (maze_phase != 1) {
            start(++seed);
            games += 1;
        }
        auto begin = std::chrono::steady_clock::now();
        sum += play_turn();
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    double p99 = times[times.size() * 99 / 100];
    printf("maze turn, four players (bot search, inputs, one step, four views): median %.2f us, p99 %.2f us "
           "over %d turns of %d games  target %.0f us (%s)  [%08x]\n",
           median, p99, kTurns, games, kTargetUs, median <= kTargetUs ? "met" : "MISSED", sum);
    return 0;
}
