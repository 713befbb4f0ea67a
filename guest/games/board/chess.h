// Chess (game id 9): the authoritative game in the `chess_*` globals, its
// status and the 25 snapshot words, the host screen's presentation
// (`chess_present_*`), scene (`chess_scene_*`), renderer and hit tests.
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

// ---------------------------------------------------------------------------
// The host's screen. Squares are rank * 8 + file (0 is a1, 63 is h8); piece
// codes are kind + 6 * colour (kinds 1 pawn .. 6 king, colour 0 white, 1
// black), 0 empty. Times are ticks.

// Presentation (chess_present.cpp): the game's positions played as timed
// stages: 1 slide, 2 capture fade-out, 3 promotion fade-in, 4 check shown,
// 5 settle, 6 game over, 7 new game shown; 0 idle.
// Everything back to its initial value; the next push snaps to the game.
void chess_present_reset(void);
// Stages the game's board and offers its identity, last move and status.
void chess_push_present(void);
// Takes a position: 1 when taken, 0 when refused, stale or snapped after a
// gap (several plies, a move it cannot explain, a full queue).
int32_t chess_present_update(int32_t revision, int32_t ply, int32_t phase, int32_t turn, int32_t winner,
                             int32_t last_from, int32_t last_to, int32_t last_promotion, int32_t en_passant,
                             int32_t check, int32_t reduced_motion);
// Advances the running stage by one tick.
void chess_present_tick(void);
// The seat whose move is animated (or was last): white's is 0.
int32_t chess_present_mover_seat(void);
// 1 when no move is playing or queued (the check and game-over stages
// included).
int32_t chess_present_settled(void);
// The piece drawn on a square of the board (the sliding pieces' origins are
// empty during a slide); 0 outside 0..63.
int32_t chess_present_square_piece(int32_t square);
// How far the slide has gone, 0 to 1; 1 outside the slide.
float chess_present_move_progress(void);
// Alpha 255 to 0 of the captured piece while it fades; 0 otherwise.
int32_t chess_present_capture_alpha(void);
// A stage's length in ticks at the current reduced-motion setting.
int32_t chess_present_stage_ticks(int32_t stage);
// The ticks spent in the running stage, held to 0..length (a restored state
// may hold anything).
int32_t chess_present_stage_share(int32_t length);

// Scene (chess_scene.cpp): what the screen draws, staged from the game, the
// presentation and the host's selection before every draw and every tap.
void chess_scene_stage(void);
// What the screen shows of the play, which the shell's banner shares with
// the side panel: the seat shown to move (-1 once the end shows, or before
// a game), and 1 while the game has ended but its last move still plays out.
int32_t chess_shown_turn_seat(void);
int32_t chess_end_held_back(void);
// The hint a legal move of the selected piece shows on its target: 2 for a
// capture (an enemy piece there, or a pawn onto the en-passant square), 1
// for a quiet move.
int32_t chess_move_hint_cue(int32_t from, int32_t to);

// Drawing (chess_render.cpp): the board with its markers and pieces, the
// moving pieces, the seat cards, the status card and the promotion picker.
// The font is the caller's and unused (the kit's widgets bring their own).
void chess_draw(int32_t font);

// Geometry and the host's taps (chess_input.cpp), in design units; hit tests
// take the left and top edges in, the right and bottom edges out.
// Left and top of the 704 x 704 grid of squares.
float chess_board_left(void);
float chess_board_top(void);
// The square under the point for viewer 0 (white at the bottom) or 1 (the
// board turned by half a turn), or -1 off the board.
int32_t chess_board_hit_test(float design_x, float design_y, int32_t viewer);
// The display column and row (0..7, row 0 at the top) of a square, and the
// square shown at a display column and row.
int32_t chess_display_column(int32_t square, int32_t viewer);
int32_t chess_display_row(int32_t square, int32_t viewer);
int32_t chess_square_at_display(int32_t column, int32_t row, int32_t viewer);
// The promotion picker's choice i (0..3, knight, bishop, rook, queen) as the
// layout rectangle.
void chess_layout_promotion_choice(int32_t choice);
// The picker's piece under the point, 1 knight .. 4 queen, or 0 (also while
// no promotion is pending).
int32_t chess_promotion_hit_test(float design_x, float design_y);
// Chess has no exit control of its own while practising: always 0.
int32_t chess_practice_exit_hit(void);

}  // namespace board_games
