// PLACEHOLDER: stands in for the seats' local submitters, the game clock
// steps, command application and the end-of-game check until they land. Each function records its call and arguments
// and returns the answer a test set for it, else 0.
#include "guest/shell/session.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t session_seat_select_game(int32_t seat, int32_t game_id) {
    return placeholder_record("session_seat_select_game", seat, game_id);
}

// PLACEHOLDER
int32_t session_seat_start(int32_t seat, int32_t seed) {
    return placeholder_record("session_seat_start", seat, seed);
}

// PLACEHOLDER
int32_t session_seat_start_seed_one(int32_t seat) {
    return placeholder_record("session_seat_start_seed_one", seat);
}

// PLACEHOLDER
int32_t session_seat_rematch_request(int32_t seat, int32_t seed) {
    return placeholder_record("session_seat_rematch_request", seat, seed);
}

// PLACEHOLDER
int32_t session_seat_ask_go_fish(int32_t seat, int32_t target, int32_t rank) {
    return placeholder_record("session_seat_ask_go_fish", seat, target, rank);
}

// PLACEHOLDER
int32_t session_seat_sketch_point(int32_t seat, int32_t cell, int32_t pen) {
    return placeholder_record("session_seat_sketch_point", seat, cell, pen);
}

// PLACEHOLDER
int32_t session_seat_sketch_guess(int32_t seat, int32_t choice) {
    return placeholder_record("session_seat_sketch_guess", seat, choice);
}

// PLACEHOLDER
int32_t session_seat_place_ttt_cell(int32_t seat, int32_t cell) {
    return placeholder_record("session_seat_place_ttt_cell", seat, cell);
}

// PLACEHOLDER
int32_t session_seat_naval_fire(int32_t seat, int32_t cell) {
    return placeholder_record("session_seat_naval_fire", seat, cell);
}

// PLACEHOLDER
int32_t session_seat_checkers_move(int32_t seat, int32_t from, int32_t to) {
    return placeholder_record("session_seat_checkers_move", seat, from, to);
}

// PLACEHOLDER
int32_t session_seat_chess_move(int32_t seat, int32_t from, int32_t to) {
    return placeholder_record("session_seat_chess_move", seat, from, to);
}

// PLACEHOLDER
int32_t session_seat_word_choice(int32_t seat, int32_t slot) {
    return placeholder_record("session_seat_word_choice", seat, slot);
}

// PLACEHOLDER
int32_t session_seat_caption_card(int32_t seat, int32_t card) {
    return placeholder_record("session_seat_caption_card", seat, card);
}

// PLACEHOLDER
int32_t session_seat_caption_vote(int32_t seat, int32_t choice) {
    return placeholder_record("session_seat_caption_vote", seat, choice);
}

// PLACEHOLDER
void session_word_clock_step(int32_t ticks) {
    placeholder_record("session_word_clock_step", ticks);
}

// PLACEHOLDER
void session_sketch_clock_step(int32_t ticks) {
    placeholder_record("session_sketch_clock_step", ticks);
}

// PLACEHOLDER
void session_caption_clock_step(int32_t ticks) {
    placeholder_record("session_caption_clock_step", ticks);
}

// PLACEHOLDER
void session_rally_step(void) {
    placeholder_record("session_rally_step");
}

// PLACEHOLDER
void session_maze_step(void) {
    placeholder_record("session_maze_step");
}

// PLACEHOLDER
int32_t session_seat_rally_input(int32_t seat, int32_t turn, int32_t input) {
    return placeholder_record("session_seat_rally_input", seat, turn, input);
}

// PLACEHOLDER
int32_t lockstep_get_next_commit_turn(void) {
    return placeholder_record("lockstep_get_next_commit_turn");
}

// PLACEHOLDER
int32_t session_seat_maze_input(int32_t seat, int32_t turn, int32_t input) {
    return placeholder_record("session_seat_maze_input", seat, turn, input);
}

// PLACEHOLDER: command application; until it lands every validated command
// is refused as not applying to the selected game.
int32_t session_apply_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                              int32_t sequence, int32_t epoch) {
    placeholder_record("session_apply_command", seat, kind, arg0, arg1, mask, count, sequence, epoch);
    return 7;
}

// PLACEHOLDER: the end-of-game check after a successful command or clock step.
void terminal_flow_check_game_end(void) {
    placeholder_record("terminal_flow_check_game_end");
}

}  // namespace shell
