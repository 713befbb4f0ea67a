// A tick's presentation work: every layer advances, the running game's
// session clocks step, and the games that feed their presentation do so.
#include "guest/app/app_tick_steps.h"
#include "guest/app/presentation_feeds.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/session.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/seats.h"

namespace {

constexpr int32_t kCheckerSquares = 32;

int32_t reduced_motion(void) {
    return shell::game_shell_reduced_motion();
}

void feed_checkers(void) {
    for (int32_t square = 0; square < kCheckerSquares; square++) {
        board_games::checkers_present_set_staged_square(square, checkers_board[square]);
    }
    board_games::checkers_present_ingest_event(session::revision, checkers_event_sequence, checkers_reset_identity,
                                               checkers_event_from, checkers_event_to, checkers_event_captured,
                                               checkers_event_piece_before, checkers_event_piece_after,
                                               checkers_event_post, reduced_motion());
}

}  // namespace

bool tick_game_runs(int32_t game_id) {
    return app::game_started != 0 && selected_game == game_id;
}

bool tick_game_runs_unpaused(int32_t game_id) {
    return tick_game_runs(game_id) && session::paused == 0 && session::session_ended == 0;
}

void tick_advance_presentations(void) {
    chess_present_reduced_motion = reduced_motion() != 0 ? 1 : 0;
    board_games::chess_present_tick();
    board_games::ttt_present_tick();
    board_games::go_fish_present_tick();
    party_games::maze_present_tick();
    board_games::checkers_present_tick();
    board_games::naval_present_step();
    party_games::word_present_advance(1);
    party_games::sketch_present_tick();
    party_games::caption_present_progress();
    party_games::rally_presentation_set_reduced_motion(reduced_motion());
    party_games::rally_presentation_step();
}

void tick_session_clocks(void) {
    // A phone that dropped is waited for a while before its game counts it
    // gone; the wait runs with the game, so a paused game changes nothing.
    if (app::game_started != 0 && selected_game != 0 && session::paused == 0 && session::session_ended == 0) {
        if (shell::session_reconnect_grace_step(1) != 0) shell::terminal_flow_check_game_end();
    }
    if (tick_game_runs_unpaused(6)) {
        shell::session_word_clock_step(1);
        party_games::word_present_accept_reveal(session::revision, reduced_motion());
    }
    if (tick_game_runs_unpaused(7)) shell::session_sketch_clock_step(1);
    if (tick_game_runs_unpaused(8)) shell::session_caption_clock_step(1);
    if (tick_game_runs_unpaused(10)) shell::session_rally_step();
    if (tick_game_runs(10)) party_games::rally_present_update();
    if (tick_game_runs_unpaused(3)) {
        shell::session_maze_step();
        party_games::maze_refresh_host_view();
        party_games::maze_present_apply(session::revision, party_games::maze_scene_hash(), reduced_motion());
    }
}

void tick_feed_presentations(void) {
    // Chess took the room's and the host's moves as they came; this takes
    // the practice bot's (a push of a state already taken changes nothing).
    if (tick_game_runs(9)) board_games::chess_push_present();
    if (tick_game_runs(4)) feed_checkers();
    if (tick_game_runs(7)) {
        sketch_present_feed(0, 0, session::revision, party_games::sketch_guess_state_hash(), reduced_motion());
    }
    if (tick_game_runs(8)) {
        caption_present_sync(0, 0, session::revision, party_games::caption_party_state_hash(), reduced_motion());
    }
}
