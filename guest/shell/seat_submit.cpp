// Local seat submitters. A local command always carries the seat's current
// identity and last processed sequence + 1, so it passes the identity and
// sequence checks; it can still be refused by the session or the game, and
// a refused command has consumed its sequence all the same, so the seat's
// next submission is never blocked.
#include "guest/shell/seat_submit.h"

#include "guest/core/checked_index.h"
#include "guest/core/game_registry.h"
#include "guest/guest_state.h"
#include "guest/shell/command_validation.h"
#include "guest/shell/seats.h"

namespace shell {

namespace {

constexpr int32_t kBadSeat = 3;
constexpr int32_t kBadArguments = 8;

enum SubmitKind : int32_t {
    kStart = 1,
    kPlaceMark = 2,
    kAskRank = 4,
    kSelectGame = 5,
    kMazeInput = 6,
    kCheckersMove = 7,
    kNavalFire = 8,
    kWordChoice = 9,
    kSketchPoint = 10,
    kSketchGuess = 11,
    kCaptionCard = 12,
    kCaptionVote = 13,
    kChessMove = 14,
    kRallyInput = 15,
    kRematchRequest = 18,
    kRematchAnswer = 19,
};

// Stages the command for the seat as the seat itself would send it and runs
// it through the session's checks.
int32_t submit(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1) {
    if (!session_seat_connected(seat)) return kBadSeat;
    int32_t next_sequence = guest::checked_get(session::seats::last_processed_sequence, seat) + 1;
    command_builder_fill_current(guest::checked_get(session::seats::client_id, seat), seat,
                                 guest::checked_get(session::seats::stable_handle, seat), next_sequence, kind, arg0,
                                 arg1);
    return command_builder_apply();
}

}  // namespace

int32_t session_seat_start(int32_t seat, int32_t seed) {
    return submit(seat, kStart, seed, 0);
}

int32_t session_seat_start_seed_one(int32_t seat) {
    return session_seat_start(seat, 1);
}

int32_t session_seat_place_ttt_cell(int32_t seat, int32_t cell) {
    return submit(seat, kPlaceMark, cell, 0);
}

int32_t session_seat_ask_go_fish(int32_t seat, int32_t target, int32_t rank) {
    return submit(seat, kAskRank, target, rank);
}

int32_t session_seat_select_game(int32_t seat, int32_t catalog_index) {
    if (!session_seat_connected(seat)) return kBadSeat;
    int32_t game_id = game_id_for_catalog_index(catalog_index);
    if (game_id < 0) return kBadArguments;
    return submit(seat, kSelectGame, game_id, 0);
}

int32_t session_seat_maze_input(int32_t seat, int32_t turn, int32_t input) {
    return submit(seat, kMazeInput, turn, input);
}

int32_t session_seat_checkers_move(int32_t seat, int32_t from, int32_t to) {
    return submit(seat, kCheckersMove, from, to);
}

int32_t session_seat_naval_fire(int32_t seat, int32_t cell) {
    return submit(seat, kNavalFire, cell, 0);
}

int32_t session_seat_word_choice(int32_t seat, int32_t choice) {
    return submit(seat, kWordChoice, choice, 0);
}

int32_t session_seat_sketch_point(int32_t seat, int32_t coordinate, int32_t pen) {
    return submit(seat, kSketchPoint, coordinate, pen);
}

int32_t session_seat_sketch_guess(int32_t seat, int32_t choice) {
    return submit(seat, kSketchGuess, choice, 0);
}

int32_t session_seat_caption_card(int32_t seat, int32_t card) {
    return submit(seat, kCaptionCard, card, 0);
}

int32_t session_seat_caption_vote(int32_t seat, int32_t choice) {
    return submit(seat, kCaptionVote, choice, 0);
}

int32_t session_seat_chess_move(int32_t seat, int32_t from, int32_t to) {
    return submit(seat, kChessMove, from, to);
}

int32_t session_seat_rally_input(int32_t seat, int32_t turn, int32_t input) {
    return submit(seat, kRallyInput, turn, input);
}

int32_t session_seat_rematch_request(int32_t seat, int32_t seed) {
    return submit(seat, kRematchRequest, seed, 0);
}

int32_t session_seat_rematch_answer(int32_t seat, int32_t answer) {
    return submit(seat, kRematchAnswer, answer, 0);
}

}  // namespace shell
