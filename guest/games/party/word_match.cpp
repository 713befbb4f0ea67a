// PLACEHOLDER: stands in for word match until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/word_match.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
void word_present_reset(int32_t reduced_motion) {
    placeholder_record("word_present_reset", reduced_motion);
}

// PLACEHOLDER
void word_match_sync_presentation(void) {
    placeholder_record("word_match_sync_presentation");
}

// PLACEHOLDER
void word_match_scene_draw(int32_t font) {
    placeholder_record("word_match_scene_draw", font);
}

// PLACEHOLDER
int32_t word_match_choice_hit_test(float design_x, float design_y) {
    return placeholder_record("word_match_choice_hit_test", design_x, design_y);
}

// PLACEHOLDER
void word_present_submit_local(int32_t word_id) {
    placeholder_record("word_present_submit_local", word_id);
}

// PLACEHOLDER
void word_present_advance(int32_t ticks) {
    placeholder_record("word_present_advance", ticks);
}

// PLACEHOLDER
void word_present_accept_reveal(int32_t revision, int32_t reduced_motion) {
    placeholder_record("word_present_accept_reveal", revision, reduced_motion);
}

}  // namespace party_games
