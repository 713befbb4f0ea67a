// The host's release on a board or card game's screen: a tic-tac-toe mark,
// a go fish ask, a naval shot, a checkers or chess move.
#include "guest/app/app_input.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/session.h"

namespace {

constexpr int32_t kHostSeat = 0;
// A promotion travels inside the destination: the square stays below 64 and the piece is added in
// steps of 64, so square 60 with piece 2 is sent as 60 + 64 * 2 = 188.
constexpr int32_t kPromotionStride = 64;

bool host_turn(int32_t game_id, int32_t phase, int32_t current_seat) {
    return selected_game == game_id && phase == 1 && current_seat == kHostSeat;
}

// The mark goes to the cell under the release, not the one pressed. The presentation is told of a
// release off the board too, with a negative cell, because the press may already have left a
// pending mark.
void ttt_release(DesignPoint point) {
    int32_t cell = ttt_board_hit_test(point.x, point.y);
    board_games::ttt_present_release_at(cell);
    if (cell >= 0) app_host_place_ttt(cell);
}

// Shows the ask as pending, sends it, then answers the pending entry under the same tag. Both
// picks are dropped whatever the result, so another ask needs a rank and a target again.
void go_fish_ask(void) {
    int32_t tag = app_local_sequence_tag();
    board_games::go_fish_present_pending_ask(app::selected_rank, app::selected_target, tag);
    // The session takes target before rank, the reverse of the presentation call above; both are
    // int32_t, so a swap would compile.
    int32_t result = shell::session_seat_ask_go_fish(kHostSeat, app::selected_target, app::selected_rank);
    app::last_result = result;
    board_games::go_fish_present_ack(tag, result == 0 ? 1 : 0);
    app::selected_rank = -1;
    app::selected_target = -1;
}

void go_fish_release(DesignPoint point) {
    int32_t rank = board_games::go_fish_hit_rank_button(point.x, point.y);
    // Rank 0 is a real rank, hence >= 0. A miss keeps the earlier pick, which lets rank and target
    // be chosen by separate releases.
    if (rank >= 0 && board_games::go_fish_view_rank_count(rank) > 0) app::selected_rank = rank;
    int32_t seat = board_games::go_fish_target_hit_test(point.x, point.y);
    // Seat 0 is the host, who cannot be the target.
    if (seat > 0 && board_games::go_fish_view_seat_plays(seat) != 0) app::selected_target = seat;
    board_games::go_fish_refresh_host_view();
    if (go_fish_primary_button_hit(point.x, point.y) != 0 && go_fish_scene_can_act != 0) go_fish_ask();
    // Undoes the pressed look given at the press, even when the pointer slid off the button before
    // release.
    board_games::go_fish_set_primary_pressed(0);
}

// Firing takes two releases: one on the board only selects a cell, and a later one on the pending
// cell fires at the selection.
void naval_release(DesignPoint point) {
    int32_t cell = board_games::naval_hit_board(point.x, point.y);
    if (cell >= 0) {
        board_games::naval_select_cell(cell);
        return;
    }
    if (board_games::naval_hit_pending_cell(point.x, point.y) == 0) return;
    int32_t target = naval_scene_selected_cell;
    // One past the last shot, so 7 after shot 6. It is read before firing so that submit and ack
    // name the same shot.
    int32_t tag = naval_last_shot_sequence + 1;
    board_games::naval_present_submit_cell(target, tag);
    int32_t result = shell::session_seat_naval_fire(kHostSeat, target);
    app::last_result = result;
    // A refused shot never comes back to be played: the presentation lets it
    // go, or it would block every later shot.
    board_games::naval_present_ack(tag, result == 0 ? 1 : 0);
}

// A second tap moves and clears the selection whatever the session answers.
void checkers_release(DesignPoint point) {
    int32_t square = board_games::checkers_board_hit_test(point.x, point.y);
    if (square < 0) return;
    // During a forced capture the upkeep has already put the forced piece here, so a single tap is
    // the destination. Otherwise, tapping the selected square again sends a move from that square
    // to itself.
    if (app::checkers_selected_from < 0) {
        app::checkers_selected_from = square;
        return;
    }
    app::last_result = shell::session_seat_checkers_move(kHostSeat, app::checkers_selected_from, square);
    app::checkers_selected_from = -1;
}

// Only an accepted move is pushed to the presentation; a refused one leaves just its code in
// last_result.
void chess_send(int32_t from, int32_t to) {
    int32_t result = shell::session_seat_chess_move(kHostSeat, from, to);
    app::last_result = result;
    if (result == 0) board_games::chess_push_present();
}

void chess_release(DesignPoint point) {
    board_games::chess_scene_stage();
    int32_t square = board_games::chess_board_hit_test(point.x, point.y, 0);
    if (app::chess_pending_promotion != 0) {
        int32_t piece = board_games::chess_promotion_hit_test(point.x, point.y);
        // While a promotion waits, board taps are ignored and a release off the choices keeps it
        // waiting.
        if (piece <= 0) return;
        chess_send(app::chess_pending_from, app::chess_pending_to + kPromotionStride * piece);
        app::chess_pending_promotion = 0;
        app::chess_pending_from = -1;
        app::chess_pending_to = -1;
        app::chess_selected_from = -1;
        return;
    }
    if (square < 0) return;
    int32_t from = app::chess_selected_from;
    if (from < 0) {
        // Only one of the host's own pieces (white, codes 1..6) can be picked:
        // an empty square or a black piece has no moves to show.
        int32_t code = chess_board[square];
        if (code >= 1 && code <= 6) app::chess_selected_from = square;
    } else if (board_games::chess_is_promotion_move(from, square) != 0) {
        // Nothing is sent yet: the move is held until a later release picks the piece.
        app::chess_pending_from = from;
        app::chess_pending_to = square;
        app::chess_pending_promotion = 1;
    } else {
        // A second tap on another of the host's pieces is sent as a move too; it does not change
        // the selection.
        chess_send(from, square);
        app::chess_selected_from = -1;
    }
}

}  // namespace

void app_host_place_ttt(int32_t cell) {
    int32_t tag = app_local_sequence_tag();
    board_games::ttt_present_set_pending(cell, tag);
    int32_t result = shell::session_seat_place_ttt_cell(kHostSeat, cell);
    app::last_result = result;
    // The flag is 1 for a nonzero result here, while the go fish and naval acks pass 1 for zero.
    board_games::ttt_present_ack_sequence(tag, result != 0 ? 1 : 0);
    board_games::ttt_tick();
}

// false when no board game's turn is the host's.
bool app_host_release_board(DesignPoint point) {
    // No seat is checked for this game, so a tap out of turn still reaches the session and its
    // result decides.
    if (selected_game == 1 && tic_tac_toe::phase == 1) {
        ttt_release(point);
    } else if (host_turn(2, go_fish_phase, go_fish_current_seat)) {
        go_fish_release(point);
    } else if (host_turn(5, naval_phase, naval_current_seat)) {
        naval_release(point);
    } else if (host_turn(4, checkers_phase, checkers_current_seat)) {
        checkers_release(point);
    } else if (host_turn(9, chess_phase, chess_current_seat)) {
        chess_release(point);
    } else {
        return false;
    }
    return true;
}
