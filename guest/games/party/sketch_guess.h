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
// Canvas cell under the point, or -1.
int32_t sketch_hit_canvas(float design_x, float design_y);
// Guess choice under the point, or -1.
int32_t sketch_guess_choice_hit_test(float design_x, float design_y);
// Shows the host's guess pending: 1 registered, 0 refused (a choice
// outside 0..5, a negative sequence, a pick already pending, the game over).
int32_t sketch_present_submit_choice(int32_t choice, int32_t sequence);
// Answers the host's pending guess: 1 for a new sequence, 0 for one
// answered before; a refusal clears the pick.
int32_t sketch_present_ack(int32_t sequence, int32_t accepted);
// Advances the sketch presentation.
void sketch_present_tick(void);
// Stages the sketch scene for a viewer; 0 when nothing was staged.
int32_t sketch_scene_stage(int32_t viewer, int32_t mode);
// The sketch presentation's reduced motion.
void sketch_present_set_reduced_motion(int32_t reduced_motion);
// Hands the staged scene to the presentation.
void sketch_scene_to_present(void);
// Applies the staged scene.
int32_t sketch_present_apply(int32_t revision, int32_t state_hash);
// Hash of sketch guess's state.
int32_t sketch_guess_state_hash(void);

// Host screen (sketch_guess_present.cpp, _scene, _render, _input).
// The string key of a word: group 0 the animals, any other group the
// things; a choice outside 0..5 gives "".
uint32_t sketch_choice_label(int32_t group, int32_t choice);
}  // namespace party_games
