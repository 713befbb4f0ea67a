// PLACEHOLDER: stands in for shape swap until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/shape_swap.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t shape_swap_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    return placeholder_record("shape_swap_start", seed, active_mask, active_count);
}

// PLACEHOLDER
int32_t shape_swap_submit(int32_t seat, int32_t ordinal, int32_t action, int32_t slot) {
    return placeholder_record("shape_swap_submit", seat, ordinal, action, slot);
}

// PLACEHOLDER
int32_t shape_swap_build_snapshot(int32_t viewer_seat) {
    return placeholder_record("shape_swap_build_snapshot", viewer_seat);
}

// PLACEHOLDER
void shape_swap_reset(void) {
    placeholder_record("shape_swap_reset");
}

}  // namespace family_games
