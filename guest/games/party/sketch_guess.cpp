// PLACEHOLDER: stands in for sketch guess until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/sketch_guess.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
int32_t sketch_scene_from_present(int32_t viewer) {
    return placeholder_record("sketch_scene_from_present", viewer);
}

// PLACEHOLDER
void sketch_draw_canvas(int32_t font) {
    placeholder_record("sketch_draw_canvas", font);
}

// PLACEHOLDER
void sketch_present_reset(int32_t reduced_motion) {
    placeholder_record("sketch_present_reset", reduced_motion);
}

// PLACEHOLDER
int32_t sketch_hit_canvas(float design_x, float design_y) {
    return placeholder_record("sketch_hit_canvas", design_x, design_y);
}

// PLACEHOLDER
int32_t sketch_guess_choice_hit_test(float design_x, float design_y) {
    return placeholder_record("sketch_guess_choice_hit_test", design_x, design_y);
}

// PLACEHOLDER
void sketch_present_submit_choice(int32_t choice, int32_t sequence) {
    placeholder_record("sketch_present_submit_choice", choice, sequence);
}

// PLACEHOLDER
void sketch_present_ack(int32_t sequence, int32_t accepted) {
    placeholder_record("sketch_present_ack", sequence, accepted);
}

// PLACEHOLDER
void sketch_present_tick(void) {
    placeholder_record("sketch_present_tick");
}

// PLACEHOLDER
int32_t sketch_scene_stage(int32_t viewer, int32_t mode) {
    return placeholder_record("sketch_scene_stage", viewer, mode);
}

// PLACEHOLDER
void sketch_present_set_reduced_motion(int32_t reduced_motion) {
    placeholder_record("sketch_present_set_reduced_motion", reduced_motion);
}

// PLACEHOLDER
void sketch_scene_to_present(void) {
    placeholder_record("sketch_scene_to_present");
}

// PLACEHOLDER
int32_t sketch_present_apply(int32_t revision, int32_t state_hash) {
    return placeholder_record("sketch_present_apply", revision, state_hash);
}

}  // namespace party_games
