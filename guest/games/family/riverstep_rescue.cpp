// PLACEHOLDER: stands in for riverstep rescue until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/riverstep_rescue.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t riverstep_rescue_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    return placeholder_record("riverstep_rescue_start", seed, active_mask, active_count);
}

// PLACEHOLDER
int32_t riverstep_rescue_submit(int32_t seat, int32_t ordinal, int32_t kind, int32_t target) {
    return placeholder_record("riverstep_rescue_submit", seat, ordinal, kind, target);
}

// PLACEHOLDER
int32_t riverstep_rescue_build_snapshot(int32_t viewer_seat) {
    return placeholder_record("riverstep_rescue_build_snapshot", viewer_seat);
}

// PLACEHOLDER
void riverstep_rescue_reset(void) {
    placeholder_record("riverstep_rescue_reset");
}

}  // namespace family_games
