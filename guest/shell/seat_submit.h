// Local seat submitters: the seats driven on this computer (the host's seat
// 0, and the bot's seat in practice and the quick demo) stage their commands
// with the seat's own identity and next sequence and pass the same checks as
// a phone's command. Each returns the command result code; 3 when the seat
// is outside 0..7, free or not connected, and then nothing is staged.
#pragma once

#include <cstdint>

namespace shell {

// Kind 1: start the selected game with this seed.
int32_t session_seat_start(int32_t seat, int32_t seed);
// Kind 1 with seed 1.
int32_t session_seat_start_seed_one(int32_t seat);
// Kind 2: place a tic-tac-toe mark.
int32_t session_seat_place_ttt_cell(int32_t seat, int32_t cell);
// Kind 4: ask a target seat for a rank.
int32_t session_seat_ask_go_fish(int32_t seat, int32_t target, int32_t rank);
// Kind 5 with the game id of a catalog index (0 deselects); 8 for an index
// with no game id, and then nothing is staged.
int32_t session_seat_select_game(int32_t seat, int32_t catalog_index);
// Kind 6: the seat's maze input for a lockstep turn.
int32_t session_seat_maze_input(int32_t seat, int32_t turn, int32_t input);
// Kind 7: a checkers move.
int32_t session_seat_checkers_move(int32_t seat, int32_t from, int32_t to);
// Kind 8: fire at a naval grid cell.
int32_t session_seat_naval_fire(int32_t seat, int32_t cell);
// Kind 9: a word match choice.
int32_t session_seat_word_choice(int32_t seat, int32_t choice);
// Kind 10: a sketch point (pen 1 starts a stroke).
int32_t session_seat_sketch_point(int32_t seat, int32_t coordinate, int32_t pen);
// Kind 11: a sketch guess.
int32_t session_seat_sketch_guess(int32_t seat, int32_t choice);
// Kind 12: play a caption card.
int32_t session_seat_caption_card(int32_t seat, int32_t card);
// Kind 13: a caption vote.
int32_t session_seat_caption_vote(int32_t seat, int32_t choice);
// Kind 14: a chess move; `to` carries 64 x the promotion piece.
int32_t session_seat_chess_move(int32_t seat, int32_t from, int32_t to);
// Kind 15: the seat's rally input for a turn.
int32_t session_seat_rally_input(int32_t seat, int32_t turn, int32_t input);
// Kind 18: ask for a rematch with this seed.
int32_t session_seat_rematch_request(int32_t seat, int32_t seed);
// Kind 19: answer a rematch (0 decline, 1 accept).
int32_t session_seat_rematch_answer(int32_t seat, int32_t answer);

}  // namespace shell
