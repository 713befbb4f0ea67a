// Chess positions for the tests and the benchmark: a game in play set up
// from a FEN string, the whole game state saved and put back around a
// trial move, and perft through the move command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chess_test {

// Resets the game and sets it in play from a FEN string (board, side to
// move, castling, en passant, and the two clocks when given), then records
// the position and computes its status as the start does. false for a
// string it cannot read.
bool chess_set_fen(const std::string &fen);

// Every chess field a move changes, the history as far as a move can reach.
inline constexpr int32_t kChessSavedScalars = 16;
struct ChessSaved {
    int32_t board[64];
    int32_t scalars[kChessSavedScalars];
    int32_t history_count;  // the entries kept below
    int32_t history_board[128 * 64];
    int32_t history_side[128], history_castling[128], history_ep[128];
};
void chess_save(ChessSaved &saved);
void chess_restore(const ChessSaved &saved);

// The legal moves of the side to move in scan order, each as (from, arg)
// with arg = to + 64 * promotion.
struct ChessMove {
    int32_t from, arg;
};
std::vector<ChessMove> chess_legal_moves(void);

// Lines of `depth` plies played through chess_apply_move; a line ends early
// where the game ends (checkmate or any draw), counted as a leaf only at the
// full depth.
uint64_t chess_perft(int32_t depth);

}  // namespace chess_test
