// PLACEHOLDER: stands in for pocket provinces until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/pocket_provinces.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t pocket_provinces_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    return placeholder_record("pocket_provinces_start", seed, active_mask, active_count);
}

// PLACEHOLDER
int32_t pocket_provinces_submit(int32_t seat, int32_t ordinal, int32_t cell, int32_t tile) {
    return placeholder_record("pocket_provinces_submit", seat, ordinal, cell, tile);
}

// PLACEHOLDER
int32_t pocket_provinces_build_snapshot(int32_t viewer_seat, int32_t revision) {
    return placeholder_record("pocket_provinces_build_snapshot", viewer_seat, revision);
}

// PLACEHOLDER
void pocket_provinces_reset(void) {
    placeholder_record("pocket_provinces_reset");
}

}  // namespace family_games
