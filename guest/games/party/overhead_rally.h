// Overhead rally (game id 10): the operations the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// The race's track and input tests the screen reads
// (overhead_rally_race_pending.cpp until the race lands).
int32_t rally_on_track(int32_t x, int32_t y);
// Heading table: about 256 x cosine and sine of heading x 11.25 degrees,
// the heading taken modulo 32 into 0..31.
int32_t rally_heading_x(int32_t heading);
int32_t rally_heading_y(int32_t heading);
int32_t rally_input_steers_left(int32_t input);
int32_t rally_input_steers_right(int32_t input);

// --- The host's screen (overhead_rally_present, _scene, _render and
// _input; overhead_rally_screen.h holds what they share).
// Every steering slot free.
void rally_scene_clear_pointers(void);
// The presentation back to no race, with reduced motion stored.
void rally_present_reset(int32_t reduced_motion);
// Copies the race into the scene record for one frame, for the viewer car.
void rally_scene_stage(int32_t viewer, int32_t can_rematch);
// The rally screen: world view, race panel, status panel and controls.
void rally_render(int32_t font);
// Loads the track, car and UI art, once the display size is known.
void rally_scene_build_track_art(void);
// The steering slot 0..2 holding a host-frame pointer, or -1.
int32_t rally_pointer_index(int32_t pointer);
// A pointer pressed on a control takes a free slot (or its own).
void rally_steer_pointer_capture(int32_t pointer, float design_x, float design_y);
// A held pointer's control follows it (0 once it slides off the controls).
void rally_pointer_steer(int32_t pointer, float design_x, float design_y);
// Frees a held pointer's slot.
void rally_scene_release_pointer(int32_t pointer);
// The input 0..6 of the held controls: 1 left, 2 right (neither when both
// are held), plus 4 brake.
int32_t rally_latch_buttons(void);
// Shows a car's pressed input at once, until the race's input equals it.
void rally_presentation_set_intent(int32_t car, int32_t input);
void rally_presentation_set_reduced_motion(int32_t reduced_motion);
// Ages the cues and the collision and finish timers by one tick.
void rally_presentation_step(void);
// Observes the race after its tick: 1 when a new observation was taken.
int32_t rally_present_update(void);
// --- end of the host's screen

// The current rally turn rounded up to a multiple of 6.
int32_t rally_turn_rounded(void);
}  // namespace party_games
