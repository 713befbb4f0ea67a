// PLACEHOLDER: stands in for pantry patterns until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/pantry_patterns.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t pantry_patterns_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t cooperative) {
    return placeholder_record("pantry_patterns_start", seed, active_mask, active_count, cooperative);
}

// PLACEHOLDER
int32_t pantry_patterns_submit(int32_t seat, int32_t sequence, int32_t choice, int32_t repair) {
    return placeholder_record("pantry_patterns_submit", seat, sequence, choice, repair);
}

// PLACEHOLDER
int32_t pantry_patterns_build_snapshot(int32_t viewer_seat, int32_t revision) {
    return placeholder_record("pantry_patterns_build_snapshot", viewer_seat, revision);
}

// PLACEHOLDER
void pantry_patterns_reset(void) {
    placeholder_record("pantry_patterns_reset");
}

}  // namespace family_games
