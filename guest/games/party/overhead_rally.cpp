// PLACEHOLDER: stands in for overhead rally until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/overhead_rally.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void rally_scene_clear_pointers(void) {
    placeholder_record("rally_scene_clear_pointers");
}

// PLACEHOLDER
void rally_present_reset(int32_t reduced_motion) {
    placeholder_record("rally_present_reset", reduced_motion);
}

// PLACEHOLDER
void rally_scene_stage(int32_t viewer, int32_t mode) {
    placeholder_record("rally_scene_stage", viewer, mode);
}

// PLACEHOLDER
void rally_render(int32_t font) {
    placeholder_record("rally_render", font);
}

// PLACEHOLDER
void rally_scene_build_track_art(void) {
    placeholder_record("rally_scene_build_track_art");
}

// PLACEHOLDER
int32_t rally_pointer_index(int32_t slot) {
    return placeholder_record("rally_pointer_index", slot);
}

// PLACEHOLDER
void rally_steer_pointer_capture(int32_t slot, float design_x, float design_y) {
    placeholder_record("rally_steer_pointer_capture", slot, design_x, design_y);
}

// PLACEHOLDER
void rally_pointer_steer(int32_t slot, float design_x, float design_y) {
    placeholder_record("rally_pointer_steer", slot, design_x, design_y);
}

// PLACEHOLDER
void rally_scene_release_pointer(int32_t slot) {
    placeholder_record("rally_scene_release_pointer", slot);
}

// PLACEHOLDER
int32_t rally_latch_buttons(void) {
    return placeholder_record("rally_latch_buttons");
}

// PLACEHOLDER
void rally_presentation_set_intent(int32_t seat, int32_t input) {
    placeholder_record("rally_presentation_set_intent", seat, input);
}

// PLACEHOLDER
void rally_presentation_set_reduced_motion(int32_t reduced_motion) {
    placeholder_record("rally_presentation_set_reduced_motion", reduced_motion);
}

// PLACEHOLDER
void rally_presentation_step(void) {
    placeholder_record("rally_presentation_step");
}

// PLACEHOLDER
void rally_present_update(void) {
    placeholder_record("rally_present_update");
}

}  // namespace party_games
