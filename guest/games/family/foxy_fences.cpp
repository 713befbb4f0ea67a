// PLACEHOLDER: stands in for foxy fences until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/foxy_fences.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t foxy_fences_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch) {
    return placeholder_record("foxy_fences_start", seed, active_mask, active_count, epoch);
}

// PLACEHOLDER
int32_t foxy_fences_submit(int32_t turn, int32_t seat, int32_t route_edge, int32_t fence_edge, int32_t ordinal) {
    return placeholder_record("foxy_fences_submit", turn, seat, route_edge, fence_edge, ordinal);
}

// PLACEHOLDER
int32_t foxy_fences_build_snapshot(int32_t viewer_seat) {
    return placeholder_record("foxy_fences_build_snapshot", viewer_seat);
}

// PLACEHOLDER
void foxy_fences_reset(void) {
    placeholder_record("foxy_fences_reset");
}

}  // namespace family_games
