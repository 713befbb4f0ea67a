// The board operations chess's rules files share: a 64-square copy and a
// move made on `chess_board` without any check.
#pragma once

#include <cstdint>

namespace board_games {

void chess_copy_board(const int32_t (&from)[64], int32_t (&to)[64]);
// Takes the piece off `from`; a pawn moving onto the empty en-passant square
// removes the pawn behind it; a king moving two files brings its rook round;
// the piece lands on `to`, a pawn with promotion 1..4 as the promoted piece.
// Squares outside 0..63 change nothing.
void chess_make_move_on_board(int32_t from, int32_t to, int32_t promotion);

}  // namespace board_games
