// Local seat submitters. A local command always carries the seat's current
// identity and last processed sequence + 1, so it passes the identity and
// sequence checks; it can still be refused by the session or the game, and
// a refused command has consumed its sequence all the same, so the seat's
// next submission is never blocked.
#include "guest/shell/seat_submit.h"

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/command_validation.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

// Stages the command for the seat as the seat itself would send it and runs
// it through the session's checks.
int32_t submit(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1) {
    if (!session_seat_connected(seat)) return kResultBadSeat;
    int32_t next_sequence = guest::checked_get(session::seats::last_processed_sequence, seat) + 1;
    command_builder_fill_current(guest::checked_get(session::seats::client_id, seat), seat,
                                 guest::checked_get(session::seats::stable_handle, seat), next_sequence, kind, arg0,
                                 arg1);
    return command_builder_apply();
}

}  // namespace

int32_t session_seat_start(int32_t seat, int32_t seed) {
    return submit(seat, kCommandStart, seed, 0);
}

int32_t session_seat_start_seed_one(int32_t seat) {
    return session_seat_start(seat, 1);
}

int32_t session_seat_place_ttt_cell(int32_t seat, int32_t cell) {
    return submit(seat, kCommandPlaceMark, cell, 0);
}

int32_t session_seat_ask_go_fish(int32_t seat, int32_t target, int32_t rank) {
    return submit(seat, kCommandAskRank, target, rank);
}

int32_t session_seat_select_game(int32_t seat, int32_t catalog_index) {
    if (!session_seat_connected(seat)) return kResultBadSeat;
    int32_t game_id = game_id_for_catalog_index(catalog_index);
    if (game_id < 0) return kResultBadArguments;
    return submit(seat, kCommandSelectGame, game_id, 0);
}

int32_t session_seat_maze_input(int32_t seat, int32_t turn, int32_t input) {
    return submit(seat, kCommandMazeInput, turn, input);
}

int32_t session_seat_checkers_move(int32_t seat, int32_t from, int32_t to) {
    return submit(seat, kCommandCheckersMove, from, to);
}

int32_t session_seat_naval_fire(int32_t seat, int32_t cell) {
    return submit(seat, kCommandNavalFire, cell, 0);
}

int32_t session_seat_word_choice(int32_t seat, int32_t choice) {
    return submit(seat, kCommandWordChoice, choice, 0);
}

int32_t session_seat_sketch_point(int32_t seat, int32_t coordinate, int32_t pen) {
    return submit(seat, kCommandSketchPoint, coordinate, pen);
}

int32_t session_seat_sketch_guess(int32_t seat, int32_t choice) {
    return submit(seat, kCommandSketchGuess, choice, 0);
}

int32_t session_seat_caption_card(int32_t seat, int32_t card) {
    return submit(seat, kCommandCaptionCard, card, 0);
}

int32_t session_seat_caption_vote(int32_t seat, int32_t choice) {
    return submit(seat, kCommandCaptionVote, choice, 0);
}

int32_t session_seat_chess_move(int32_t seat, int32_t from, int32_t to) {
    return submit(seat, kCommandChessMove, from, to);
}

int32_t session_seat_rally_input(int32_t seat, int32_t turn, int32_t input) {
    return submit(seat, kCommandRallyInput, turn, input);
}

int32_t session_seat_rematch_request(int32_t seat, int32_t seed) {
    return submit(seat, kCommandRematchRequest, seed, 0);
}

int32_t session_seat_rematch_answer(int32_t seat, int32_t answer) {
    return submit(seat, kCommandRematchAnswer, answer, 0);
}

}  // namespace shell
