// Maze bombers: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void maze_present_reset(void);
void maze_refresh_host_view(void);
void maze_render(int32_t font);

// D-pad direction 1..4 under the point, else 0.
int32_t maze_dpad_hit_test(float design_x, float design_y);
// Advances the maze presentation.
void maze_present_tick(void);
// Syncs the maze scene; its hash.
int32_t maze_scene_hash(void);
// Applies a new public revision to the maze presentation.
void maze_present_apply(int32_t revision, int32_t scene_hash, int32_t reduced_motion);
}  // namespace party_games
