// Sketch guess: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

// 1 when the scene was filled from the presentation for the viewer.
int32_t sketch_scene_from_present(int32_t viewer);
void sketch_draw_canvas(int32_t font);

// Resets the sketch presentation.
void sketch_present_reset(int32_t reduced_motion);
}  // namespace party_games
