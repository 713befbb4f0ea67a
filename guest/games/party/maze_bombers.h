// Maze bombers: the operations the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// --- The host's screen: presentation, scene, drawing and input ---

// The presentation back to no view taken, every animation idle.
void maze_present_reset(void);
// Rebuilds the scene and the presentation's staged words from seat 0's view.
void maze_refresh_host_view(void);
// Draws the screen from the scene and presentation; the font is not used.
void maze_render(int32_t font);
// D-pad direction 1..4 under the design point, else 0.
int32_t maze_dpad_hit_test(float design_x, float design_y);
// Advances the presentation's animations by one tick.
void maze_present_tick(void);
// The hash of the scene's game fields.
int32_t maze_scene_hash(void);
// Takes the staged view for a newer session revision: 1 taken, 0 not newer.
int32_t maze_present_apply(int32_t revision, int32_t scene_hash, int32_t reduced_motion);

}  // namespace party_games
