// The action games' lockstep inputs: on every sixth tick the host's latched
// input goes out once per turn. Result 6 (the turn was already taken) counts
// as submitted; any other refusal is tried again on a later boundary.
#include "guest/app/app_tick_steps.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/session.h"
#include "guest/stage/lockstep.h"

namespace {

constexpr int32_t kCadence = 6;
constexpr int32_t kTurnTaken = 6;

bool counts_as_submitted(int32_t result) {
    return result == 0 || result == kTurnTaken;
}

void submit_rally_input(void) {
    int32_t turn = party_games::rally_turn_rounded();
    if (turn == app::rally_last_submitted_turn) return;
    int32_t result = shell::session_seat_rally_input(0, turn, app::rally_latched_input);
    if (counts_as_submitted(result)) app::rally_last_submitted_turn = turn;
    app::last_result = result;
}

void submit_maze_input(void) {
    int32_t turn = shell::lockstep_get_next_commit_turn();
    if (turn == app::maze_last_submitted_turn) return;
    int32_t result = shell::session_seat_maze_input(0, turn, app::maze_latched_input);
    if (counts_as_submitted(result)) {
        app::maze_last_submitted_turn = turn;
        app::maze_latched_input = 0;
    }
    app::last_result = result;
}

}  // namespace

void tick_lockstep_inputs(void) {
    if (app::ticks % kCadence != 0) return;
    if (tick_game_runs(10) && rally_phase == 1) submit_rally_input();
    if (tick_game_runs(3) && maze_phase == 1) submit_maze_input();
}
