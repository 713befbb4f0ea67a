// Starting a room game for the host seat: the practice round, or the game's
// starter (its seat requirement, the steps before, its seed, the steps after).
#include "guest/app/app_start.h"

#include "guest/app/app_navigation.h"
#include "guest/app/app_tick_steps.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/shell/net_host.h"
#include "guest/shell/practice.h"
#include "guest/shell/session.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kChess = 9;
constexpr int32_t kRally = 10;
constexpr int32_t kRecoveryUnknownGame = 9;

enum class Seed { One, Random };

struct Starter {
    bool needs_two_seats;
    Seed seed;
    void (*before)(void);
    void (*after)(int32_t result);
};

void no_step(void) {}
void no_after(int32_t) {}

void ttt_before(void) {
    board_games::ttt_present_reset();
}
void go_fish_before(void) {
    board_games::go_fish_present_reset();
}
void sketch_before(void) {
    party_games::sketch_present_reset(shell::game_shell_reduced_motion());
}
void caption_before(void) {
    party_games::caption_present_reset(shell::game_shell_reduced_motion());
}

void ttt_after(int32_t) {
    app::seed_error = 0;
}

void maze_after(int32_t) {
    app::maze_latched_input = 0;
    app::maze_last_submitted_turn = -1;
}

void checkers_after(int32_t) {
    app::checkers_selected_from = -1;
}

void sketch_after(int32_t) {
    app::sketch_was_down = 0;
    app::sketch_last_coord = -1;
}

void chess_after(int32_t result) {
    app_clear_chess_selection();
    board_games::chess_present_reset();
    if (result == 0) board_games::chess_push_present();
}

void rally_after(int32_t result) {
    if (result == 0 && selected_game == kRally) {
        party_games::rally_present_reset(shell::game_shell_reduced_motion());
    }
    party_games::rally_release_host_controls();
}

// By game id 1..10.
constexpr Starter kStarters[] = {
    {false, Seed::One, ttt_before, ttt_after},
    {false, Seed::Random, go_fish_before, no_after},
    {true, Seed::Random, no_step, maze_after},
    {true, Seed::One, no_step, checkers_after},
    {true, Seed::Random, no_step, no_after},
    {false, Seed::Random, no_step, no_after},
    {false, Seed::Random, sketch_before, sketch_after},
    {false, Seed::Random, caption_before, no_after},
    {true, Seed::One, no_step, chess_after},
    {true, Seed::Random, no_step, rally_after},
};

void start_practice(int32_t game_id) {
    app_return_to_lobby();
    if (game_id == kChess) board_games::chess_present_reset();
    int32_t result = shell::practice_start_round(game_id);
    app::last_result = result;
    app::game_started = result == 0 ? 1 : 0;
    app::lobby = kScreenPlaying;
    app::seed_error = 0;
    if (game_id == kChess && result == 0) board_games::chess_push_present();
    // The start opened a fresh session, which cleared the presentations; the
    // click that started it ends its tick before their feed, so they take the
    // new round here and the next frame draws it, not an empty screen.
    if (result == 0) tick_feed_presentations();
}

void start_unknown_game(void) {
    app::last_result = kResultCannotStart;
    app::game_started = 0;
    app::lobby = kScreenRecovery;
    shell::recovery_flow_open(kRecoveryUnknownGame, 0);
}

// The start with the starter's seed; false when no seed could be drawn.
bool start_seeded(const Starter &starter) {
    if (starter.seed == Seed::One) {
        app_record_start_result(shell::session_seat_start_seed_one(kHostSeat));
        return true;
    }
    int32_t seed = app_random_seed();
    if (seed < 1) {
        app_enter_seed_failure();
        return false;
    }
    app_record_start_result(shell::session_seat_start(kHostSeat, seed));
    return true;
}

void run_starter(int32_t game_id, const Starter &starter) {
    if (starter.needs_two_seats && shell::session_connected_count() < 2) {
        app::last_result = kResultCannotStart;
        // A retry from the recovery screen waits for this start's outcome:
        // the room, down to one seat meanwhile, refused it.
        if (main_recovery_pending_generation > 0) app_start_refused(game_id, kResultCannotStart);
        return;
    }
    starter.before();
    // A refused start leaves the room as it found it, its last game too.
    const int32_t last_game = room_last_game_id;
    int32_t selected = shell::session_seat_select_game(kHostSeat, game_id);
    if (selected != 0) {
        app_start_refused(game_id, selected);
        return;
    }
    if (start_seeded(starter)) starter.after(app::last_result);
    if (app::last_result != 0 && selected_game == 0) room_last_game_id = last_game;
}

}  // namespace

void app_start_game(int32_t game_id) {
    if (practice_active != 0) {
        start_practice(game_id);
        return;
    }
    if (game_id < 1 || game_id > kRally) {
        start_unknown_game();
        return;
    }
    run_starter(game_id, kStarters[game_id - 1]);
}

int32_t app_random_seed(void) {
    int32_t seed = shell::net_host().random_seed();
    return seed < 1 ? 0 : seed;
}

int32_t app_start_with_seed(int32_t seat, int32_t seed) {
    return seed > 0 ? shell::session_seat_start(seat, seed) : kResultCannotStart;
}
