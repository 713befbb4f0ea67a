// Tic-tac-toe: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void ttt_present_reset(void);
void ttt_scene_set_cell(int32_t row, int32_t left, int32_t middle, int32_t right);
void ttt_scene_phase(int32_t phase);
void ttt_scene_set_current_seat(int32_t seat);
void ttt_scene_set_winner(int32_t seat);
void ttt_scene_set_viewer(int32_t seat);
void ttt_scene_flags(int32_t waiting, int32_t game_started);
void ttt_scene_set_can_rematch(int32_t can_rematch);
// Draws the screen from the scene with the art atlas of that record key.
void ttt_render(uint32_t atlas_key, int32_t index, int32_t capacity, int32_t font);

// Left x of the grid (design units).
int32_t ttt_board_left(void);
// Top y of the grid (design units).
int32_t ttt_board_top(void);
// Side of the grid (design units).
int32_t ttt_grid_size(void);
// Side of one cell (design units).
int32_t ttt_cell_size(void);
// Shows the host's mark pending in a cell.
void ttt_present_set_pending(int32_t cell, int32_t sequence);
// Acknowledges the host's pending mark.
void ttt_present_ack_sequence(int32_t sequence, int32_t refused);
// One tick of tic-tac-toe's local play.
void ttt_tick(void);
// Advances the tic-tac-toe presentation.
void ttt_present_tick(void);
}  // namespace board_games
