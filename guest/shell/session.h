// The seats' local submitters and the game clock steps the guest's entries
// call, for now placeholders (see PLACEHOLDERS.md); the session and its seats
// themselves are in room_session.h and seats.h.
#pragma once

#include <cstdint>

#include "guest/shell/room_session.h"
#include "guest/shell/seats.h"

namespace shell {

// The seat selects a game (0 deselects); the session's result.
int32_t session_seat_select_game(int32_t seat, int32_t game_id);
// The seat starts the selected game with this seed; the session's result.
int32_t session_seat_start(int32_t seat, int32_t seed);
// The seat starts the selected game with seed 1; the session's result.
int32_t session_seat_start_seed_one(int32_t seat);
// The seat asks for a rematch with this seed; the session's result.
int32_t session_seat_rematch_request(int32_t seat, int32_t seed);
// The seat asks a target for a rank; the session's result.
int32_t session_seat_ask_go_fish(int32_t seat, int32_t target, int32_t rank);
// The seat draws a point (pen 1 starts a stroke); the session's result.
int32_t session_seat_sketch_point(int32_t seat, int32_t cell, int32_t pen);
// The seat guesses; the session's result.
int32_t session_seat_sketch_guess(int32_t seat, int32_t choice);
// The seat places its mark; the session's result.
int32_t session_seat_place_ttt_cell(int32_t seat, int32_t cell);
// The seat fires at a cell; the session's result.
int32_t session_seat_naval_fire(int32_t seat, int32_t cell);
// The seat moves a piece; the session's result.
int32_t session_seat_checkers_move(int32_t seat, int32_t from, int32_t to);
// The seat moves (to + 64 x piece promotes); the session's result.
int32_t session_seat_chess_move(int32_t seat, int32_t from, int32_t to);
// The seat picks a word; the session's result.
int32_t session_seat_word_choice(int32_t seat, int32_t slot);
// The seat plays a caption card; the session's result.
int32_t session_seat_caption_card(int32_t seat, int32_t card);
// The seat votes; the session's result.
int32_t session_seat_caption_vote(int32_t seat, int32_t choice);
// Word match's session clock.
void session_word_clock_step(int32_t ticks);
// Sketch guess's session clock.
void session_sketch_clock_step(int32_t ticks);
// Caption party's session clock.
void session_caption_clock_step(int32_t ticks);
// Overhead rally's session step.
void session_rally_step(void);
// Maze bombers' session step.
void session_maze_step(void);
// The seat's rally input for a turn; the session's result.
int32_t session_seat_rally_input(int32_t seat, int32_t turn, int32_t input);
// The next lockstep turn the host submits for.
int32_t lockstep_get_next_commit_turn(void);
// The seat's maze input for a turn; 6 when the turn was taken.
int32_t session_seat_maze_input(int32_t seat, int32_t turn, int32_t input);
// Applies a command that passed validation: its result code.
int32_t session_apply_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                              int32_t sequence, int32_t epoch);
// Opens the end-of-game flow when the selected game has just finished.
void terminal_flow_check_game_end(void);
}  // namespace shell
