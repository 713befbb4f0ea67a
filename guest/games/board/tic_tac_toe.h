// Tic-tac-toe (game id 1): the authoritative game in `tic_tac_toe`, the
// snapshot every seat is sent, the host screen's presentation layer
// (`ttt_present_*`), its scene (`ttt_scene_*`) and renderer, and the hit
// test of the host's taps.
//
// Cells are row-major, 0 top left to 8 bottom right; a cell holds 0 when
// empty, 1 for seat 0's mark and 2 for seat 1's. Command results are the
// session's result codes.
#pragma once

#include <cstdint>

namespace board_games {

inline constexpr int32_t kTttCells = 9;
inline constexpr int32_t kTttSnapshotWords = 14;

// Rules (tic_tac_toe_rules.cpp).
// An empty board, seat 0 to move; also the game's start, which cannot fail.
void ttt_reset(void);
// Places the seat's mark: 7 bad seat, 12 game over, 9 not its turn, 11 cell
// outside 0..8, 10 cell taken, else 0.
int32_t ttt_apply_place(int32_t seat, int32_t cell);
// 1 when one of the eight lines holds the mark in all three cells.
int32_t ttt_has_line(int32_t mark);
// The cell's value; -1 outside 0..8.
int32_t ttt_cell_value(int32_t cell);
// trial_value when cell is the trial cell, else the cell's value.
int32_t ttt_cell_with_trial(int32_t cell, int32_t trial_cell, int32_t trial_value);
// The one empty cell of the line a, b, c when the other two hold the mark,
// else -1.
int32_t ttt_line_candidate(int32_t a, int32_t b, int32_t c, int32_t mark);
// A good cell for the seat: a win, a block, the centre, a corner, any
// empty cell; -1 on a full board.
int32_t ttt_find_line_move(int32_t seat);

// Snapshot (tic_tac_toe_snapshot.cpp).
// Fills the 14 snapshot words, the same for every seat; returns 14.
int32_t ttt_build_snapshot(void);
// The snapshot for a seat 0..7 (its word count), 0 for any other seat.
int32_t ttt_snapshot_for_seat(int32_t seat);
// Hash of the game state and the session revision.
int32_t ttt_state_hash(void);

// Presentation (tic_tac_toe_present.cpp).
void ttt_present_reset(void);
// While tic-tac-toe is selected: stages the game's board and accepts it.
void ttt_tick(void);
void ttt_present_stage_row(int32_t row, int32_t left, int32_t middle, int32_t right);
// Takes a newer authoritative state; 0 for a revision already seen.
int32_t ttt_present_accept(int32_t revision, int32_t hash, int32_t phase, int32_t turn, int32_t winner,
                           int32_t reduced_motion);
void ttt_present_tick(void);
// 1 when nothing is left to play for the accepted state: no mark growing,
// no board clearing, and a finished board's line lit with its result shown.
int32_t ttt_present_settled(void);
// Shows the host's mark pending in a cell until its answer; 0 when the cell
// is outside 0..8 or another is pending.
int32_t ttt_present_set_pending(int32_t cell, int32_t sequence);
// Records the answer to a sequence; a refusal of the pending one shows the
// rejection ring. 0 when the sequence was answered already.
int32_t ttt_present_ack_sequence(int32_t sequence, int32_t rejected);
// A release of the host's pointer at a cell (-1 off the board): a pending
// cell other than that one is dropped, since its press was taken back.
void ttt_present_release_at(int32_t cell);
// Grow-in stage of the active mark: 0, 1, 2 while growing, 3 when idle.
int32_t ttt_mark_stage(void);

// Scene and drawing (tic_tac_toe_scene.cpp, tic_tac_toe_render.cpp).
void ttt_scene_set_cell(int32_t row, int32_t left, int32_t middle, int32_t right);
void ttt_scene_phase(int32_t phase);
void ttt_scene_set_current_seat(int32_t seat);
void ttt_scene_set_winner(int32_t seat);
void ttt_scene_set_viewer(int32_t seat);
void ttt_scene_flags(int32_t waiting, int32_t game_started);
void ttt_scene_set_can_rematch(int32_t can_rematch);
// 1 when the cell's row, column or diagonal holds the mark in all three
// scene cells.
int32_t ttt_cell_on_winning_line(int32_t cell, int32_t mark);
// 1 when the cell lies on the won line and the line may be lit.
int32_t ttt_cell_highlighted(int32_t cell);
// Draws the screen from the scene; the atlas arguments are the caller's
// and unused (the marks come from the kit's tokens).
void ttt_render(uint32_t atlas_key, int32_t index, int32_t capacity, int32_t font);

// Geometry and the host's taps (tic_tac_toe_input.cpp), in design units.
// The 720 x 720 board centred in the main game column, as the layout
// rectangle.
void ttt_layout_board(void);
int32_t ttt_board_left(void);
int32_t ttt_board_top(void);
int32_t ttt_grid_size(void);
int32_t ttt_cell_size(void);
// The cell under (x, y), or -1 off the grid (right and bottom edges off).
int32_t ttt_hit_cell(float x, float y);
// Tic-tac-toe has no exit control of its own while practising: always 0.
int32_t ttt_practice_exit_hit(float x, float y);

}  // namespace board_games
