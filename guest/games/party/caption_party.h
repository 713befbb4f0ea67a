// Caption party: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace party_games {

void caption_present_reset(int32_t reduced_motion);
// 1 when the scene was filled from the presentation for the viewer.
int32_t caption_scene_from_present(int32_t viewer);
void caption_scene_draw(int32_t font);

// Stages caption party's scene for a viewer; 0 when nothing was staged.
int32_t caption_scene_stage(int32_t viewer, int32_t mode);
// Caption card under the point, or -1.
int32_t caption_scene_pick_hit(float design_x, float design_y);
// Vote choice under the point, or -1.
int32_t caption_vote_pointer(float design_x, float design_y);
// Shows the host's card (1) or vote (2) pending.
void caption_present_submit(int32_t kind, int32_t choice, int32_t sequence);
// Acknowledges the host's pending card or vote.
void caption_present_ack(int32_t sequence, int32_t accepted);
// Advances the caption presentation.
void caption_present_progress(void);
// The caption presentation's reduced motion.
void caption_present_set_reduced_motion(int32_t reduced_motion);
// Hands the staged scene to the presentation.
void caption_scene_to_present(void);
// Applies the staged scene.
int32_t caption_present_stage_authoritative(int32_t revision, int32_t state_hash);
// Hash of caption party's state.
int32_t caption_party_state_hash(void);
}  // namespace party_games
