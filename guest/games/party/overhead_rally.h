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

// The steering pointer bound to a slot, or -1.
int32_t rally_pointer_index(int32_t slot);
// Binds a pressed slot to a steering control.
void rally_steer_pointer_capture(int32_t slot, float design_x, float design_y);
// Steers with a bound slot.
void rally_pointer_steer(int32_t slot, float design_x, float design_y);
// Releases a slot's steering.
void rally_scene_release_pointer(int32_t slot);
// The steering input word of the held controls.
int32_t rally_latch_buttons(void);
// The seat's steering intent for the presentation.
void rally_presentation_set_intent(int32_t seat, int32_t input);
// The rally presentation's reduced motion.
void rally_presentation_set_reduced_motion(int32_t reduced_motion);
// Advances the rally presentation.
void rally_presentation_step(void);
// Updates the rally presentation from the race.
void rally_present_update(void);
// The current rally turn rounded up to a multiple of 6.
int32_t rally_turn_rounded(void);
}  // namespace party_games
