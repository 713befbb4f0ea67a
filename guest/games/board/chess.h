// Chess (game id 9): the rules' operations the screen uses (for now a
// placeholder, see PLACEHOLDERS.md), and the host screen's presentation
// (`chess_present_*`), scene (`chess_scene_*`), renderer and hit tests.
#pragma once

#include <cstdint>

namespace board_games {

// 1 when the move promotes a pawn.
int32_t chess_is_promotion_move(int32_t from, int32_t to);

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
