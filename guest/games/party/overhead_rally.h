// Overhead rally: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void rally_scene_clear_pointers(void);
void rally_present_reset(int32_t reduced_motion);
void rally_scene_stage(int32_t viewer, int32_t mode);
void rally_render(int32_t font);
// Loads the track, car and UI art, once the display size is known.
void rally_scene_build_track_art(void);

}  // namespace party_games
