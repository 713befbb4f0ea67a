// Maze bombers as the room session sees it: a seeded start for two to four
// seats (the start command has already handed the session epoch to the
// lockstep ring), one move (kind 6, a turn's input), a simulation the
// session steps once per tick, 56 view words per seat and their hash.
#include "guest/games/party/maze_bombers_contract.h"

#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kGameId = 3;
constexpr int32_t kInputKind = 6;

int32_t start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    return maze_start(seed, mask, count);
}

// The turn is the first argument, the input the second; the ring checks the
// epoch it holds, so the input always carries the ring's own.
int32_t input(const shell::GameCommand &command) {
    return maze_apply_lockstep_input(lockstep::session_epoch, command.arg0, command.seat, command.arg1);
}

int32_t build_view(int32_t, int32_t seat, int32_t) {
    return maze_build_snapshot(seat);
}

int32_t view_hash(int32_t, int32_t seat, int32_t revision) {
    return maze_snapshot_hash(seat, revision);
}

// One maze step per tick counted: non-zero while the game runs.
int32_t clock(int32_t ticks) {
    int32_t changed = 0;
    for (int32_t tick = 0; tick < ticks; ++tick) changed |= maze_step();
    return changed;
}

// A phone leaving may have been the one seat its turn waited for: the turn
// commits at once with the empty input in its place.
void seat_connection(int32_t, int32_t connected) {
    if (connected == 0 && maze_phase == 1) maze_commit_turns();
}

}  // namespace

shell::GameContractRow maze_contract_row(void) {
    shell::GameContractRow row{kGameId,
                               maze_reset,
                               start,
                               {{kInputKind, input}, {0, nullptr}},
                               build_view,
                               maze_snapshot_words,
                               kMazeViewWords,
                               view_hash,
                               clock};
    row.seat_connection = seat_connection;
    return row;
}

}  // namespace party_games
