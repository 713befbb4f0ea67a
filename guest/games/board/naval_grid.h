// Naval grid: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void naval_present_reset(void);
void naval_scene_load_view(int32_t viewer, int32_t results);
void naval_render(int32_t font);

// Target cell under the point, or -1.
int32_t naval_hit_board(float design_x, float design_y);
// Selects a target cell.
void naval_select_cell(int32_t cell);
// 1 when the point is on the selected cell's fire control.
int32_t naval_hit_pending_cell(float design_x, float design_y);
// Shows the host's shot pending.
void naval_present_submit_cell(int32_t cell, int32_t sequence);
// Advances the naval presentation stage.
void naval_present_step(void);
// One tick of naval grid (acts only while it runs).
void naval_tick(void);
}  // namespace board_games
