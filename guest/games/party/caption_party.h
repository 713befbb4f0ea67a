// Caption party: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void caption_present_reset(int32_t reduced_motion);
// 1 when the scene was filled from the presentation for the viewer.
int32_t caption_scene_from_present(int32_t viewer);
void caption_scene_draw(int32_t font);

}  // namespace party_games
