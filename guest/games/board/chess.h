// Chess: the operations the guest's entries call, for now placeholders (see
// PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

// Chess (game id 9), seat 0 white and moving first, seat 1 black.
// Squares: square = rank * 8 + file, rank 0 on white's side, file 0 the
// a-file (0 is a1, 7 h1, 56 a8, 63 h8). Piece codes: kind + 6 * colour with
// kinds 1 pawn, 2 knight, 3 bishop, 4 rook, 5 queen, 6 king and colour 0
// white, 1 black; 0 is an empty square. Promotion values in a move: 0 none,
// 1 knight, 2 bishop, 3 rook, 4 queen (the new piece's kind is the value
// + 1). Command results are the session's result codes.

inline constexpr int32_t kChessSquares = 64;
inline constexpr int32_t kChessSnapshotWords = 25;
inline constexpr int32_t kChessHistoryCapacity = 128;

inline constexpr int32_t kChessPawn = 1;
inline constexpr int32_t kChessKnight = 2;
inline constexpr int32_t kChessBishop = 3;
inline constexpr int32_t kChessRook = 4;
inline constexpr int32_t kChessQueen = 5;
inline constexpr int32_t kChessKing = 6;

// Geometry and pieces, inline since every legality test asks them often.
inline int32_t chess_square_file(int32_t square) {
    return square % 8;
}
inline int32_t chess_square_rank(int32_t square) {
    return square / 8;
}
// The code of a piece of `kind` 1..6 in `colour` 0 or 1, else 0.
inline int32_t chess_piece_code(int32_t kind, int32_t colour) {
    if (kind < kChessPawn || kind > kChessKing || colour < 0 || colour > 1) return 0;
    return kind + 6 * colour;
}
// Colour 0 or 1 of a code, -1 for an empty square or any other code.
inline int32_t chess_piece_colour(int32_t code) {
    if (code >= 1 && code <= 6) return 0;
    if (code >= 7 && code <= 12) return 1;
    return -1;
}
// Kind 1..6 of a code, 0 for an empty square or any other code.
inline int32_t chess_piece_kind(int32_t code) {
    if (code < 1 || code > 12) return 0;
    return code > 6 ? code - 6 : code;
}
// Pawn 1, knight 3, bishop 3, rook 5, queen 9; king and empty 0
// (chess_rules.cpp).
int32_t chess_piece_value(int32_t code);

// Rules (chess_rules.cpp, chess_moves.cpp).
// Back to the not-started state with an empty board.
void chess_reset(void);
// Resets and sets out the pieces: 1 started, 0 refused (and nothing changed)
// unless exactly seats 0 and 1 play.
int32_t chess_start(int32_t active_mask, int32_t seat_count);
// The move command, arg = to + 64 * promotion: 12 game over, 7 not playing or
// an illegal move, 9 not the seat's turn, 11 a square or argument out of
// range, else 0.
int32_t chess_apply_move(int32_t seat, int32_t from, int32_t arg);
// 1 when both squares are on the board, a pawn stands on `from` and `to` is
// on that pawn's last rank; legality is not tested.
int32_t chess_is_promotion_move(int32_t from, int32_t to);
// A move is legal when both of these hold, asked in this order: the piece's
// movement, the promotion field and castling (whose crossed squares are
// tested here), then whether the mover's own king is safe after it.
int32_t chess_is_pseudo_legal_move(int32_t from, int32_t to, int32_t promotion, int32_t side);
int32_t chess_move_keeps_king_safe(int32_t from, int32_t to, int32_t promotion, int32_t side);
// 1 when a piece of `side` attacks the square.
int32_t chess_square_attacked(int32_t square, int32_t side);
// 1 when the side's king (the first found from square 0) is attacked.
int32_t chess_king_in_check(int32_t side);

// Status (chess_status.cpp): called after the start and every move.
// Appends the current position to the repetition history (up to 128).
void chess_record_position(void);
// Check, checkmate, stalemate and the automatic draws for the side to move.
void chess_update_status(void);
int32_t chess_side_has_legal_move(int32_t side);
int32_t chess_insufficient_material(void);
// 1 when history position n equals the current one.
int32_t chess_position_repeats(int32_t n);
// The en-passant square when a pawn of the side to move can legally take
// there, else -1.
int32_t chess_effective_en_passant(void);

// Snapshot (chess_snapshot.cpp).
// Fills the 25 words for viewer 0 or 1 (both see the same); any other viewer
// clears them and gets 0.
int32_t chess_build_snapshot(int32_t viewer);
// The hash of the viewer's words at the revision (the viewer does not
// enter), 0 for a viewer with no words.
int32_t chess_snapshot_hash(int32_t viewer, int32_t revision);

void chess_scene_stage(void);
void chess_draw(int32_t font);

// Re-reads chess's seat identity for its presentation.
void chess_present_reset(void);
// Pushes chess's state to its presentation.
void chess_push_present(void);
// Square 0..63 under the point, or -1.
int32_t chess_board_hit_test(float design_x, float design_y, int32_t flipped);
// Promotion piece 1..4 under the point, else 0.
int32_t chess_promotion_hit_test(float design_x, float design_y);
// Advances the chess presentation.
void chess_present_tick(void);
}  // namespace board_games
