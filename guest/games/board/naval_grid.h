// Naval grid: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

// Presentation, scene and screen (naval_grid_present, _scene, _render,
// _input; shared layout in naval_grid_screen.h).
// Clears the presentation: no shot playing or pending, no event taken.
void naval_present_reset(void);
// Loads the viewer's boards and counts from the viewer's view into the
// scene; results is 1 while the room shows the results. Returns whether the
// picked cell is still selectable (it is dropped when not).
int32_t naval_scene_load_view(int32_t viewer, int32_t results);
// Draws the naval screen from the scene and the presentation.
void naval_render(int32_t font);

// Target cell under the point, or -1.
int32_t naval_hit_board(float design_x, float design_y);
// Picks the cell and aims at it when the host may fire there: 1 picked.
int32_t naval_select_cell(int32_t cell);
// 1 when the point is on the Fire control while a selectable cell is picked
// and no shot is pending.
int32_t naval_hit_pending_cell(float design_x, float design_y);
// Shows the host's shot at the cell pending, expecting the game's shot count
// to reach `sequence`: 1 shown, 0 refused (a bad cell or sequence, or a
// shot already pending).
int32_t naval_present_submit_cell(int32_t cell, int32_t sequence);
// The session's answer to the pending shot of that sequence: a refused shot
// (accepted 0) is no longer pending and leaves the firing stages.
void naval_present_ack(int32_t sequence, int32_t accepted);
// Advances the naval presentation stage.
void naval_present_step(void);
// One tick of naval grid (acts only while it runs).
void naval_tick(void);
// Naval grid has no exit control of its own during practice: always 0.
int32_t naval_practice_exit_hit(void);
}  // namespace board_games
