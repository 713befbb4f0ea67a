// PLACEHOLDER: stands in for caption party until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/caption_party.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void caption_present_reset(int32_t reduced_motion) {
    placeholder_record("caption_present_reset", reduced_motion);
}

// PLACEHOLDER
int32_t caption_scene_from_present(int32_t viewer) {
    return placeholder_record("caption_scene_from_present", viewer);
}

// PLACEHOLDER
void caption_scene_draw(int32_t font) {
    placeholder_record("caption_scene_draw", font);
}

// PLACEHOLDER
int32_t caption_scene_stage(int32_t viewer, int32_t mode) {
    return placeholder_record("caption_scene_stage", viewer, mode);
}

// PLACEHOLDER
int32_t caption_scene_pick_hit(float design_x, float design_y) {
    return placeholder_record("caption_scene_pick_hit", design_x, design_y);
}

// PLACEHOLDER
int32_t caption_vote_pointer(float design_x, float design_y) {
    return placeholder_record("caption_vote_pointer", design_x, design_y);
}

// PLACEHOLDER
void caption_present_submit(int32_t kind, int32_t choice, int32_t sequence) {
    placeholder_record("caption_present_submit", kind, choice, sequence);
}

// PLACEHOLDER
void caption_present_ack(int32_t sequence, int32_t accepted) {
    placeholder_record("caption_present_ack", sequence, accepted);
}

// PLACEHOLDER
void caption_present_progress(void) {
    placeholder_record("caption_present_progress");
}

// PLACEHOLDER
void caption_present_set_reduced_motion(int32_t reduced_motion) {
    placeholder_record("caption_present_set_reduced_motion", reduced_motion);
}

// PLACEHOLDER
void caption_scene_to_present(void) {
    placeholder_record("caption_scene_to_present");
}

// PLACEHOLDER
int32_t caption_present_stage_authoritative(int32_t revision, int32_t state_hash) {
    return placeholder_record("caption_present_stage_authoritative", revision, state_hash);
}

}  // namespace party_games
