// PLACEHOLDER: stands in for treasure tally until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/treasure_tally.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t treasure_tally_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    return placeholder_record("treasure_tally_start", seed, active_mask, active_count);
}

// PLACEHOLDER
int32_t treasure_tally_submit(int32_t seat, int32_t ordinal, int32_t choice) {
    return placeholder_record("treasure_tally_submit", seat, ordinal, choice);
}

// PLACEHOLDER
int32_t treasure_tally_build_snapshot(int32_t viewer_seat) {
    return placeholder_record("treasure_tally_build_snapshot", viewer_seat);
}

// PLACEHOLDER
void treasure_tally_reset(void) {
    placeholder_record("treasure_tally_reset");
}

}  // namespace family_games
