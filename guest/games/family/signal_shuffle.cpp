// PLACEHOLDER: stands in for signal shuffle until the game lands. Each
// operation records its call and arguments; the start, action and view return
// the answer a test set for them, else 0 (refused, no view).
#include "guest/games/family/signal_shuffle.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
int32_t signal_shuffle_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch,
                             int32_t accessibility) {
    return placeholder_record("signal_shuffle_start", seed, active_mask, active_count, epoch, accessibility);
}

// PLACEHOLDER
int32_t signal_shuffle_submit(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal) {
    return placeholder_record("signal_shuffle_submit", epoch, round, seat, signal, ordinal);
}

// PLACEHOLDER
int32_t signal_shuffle_build_snapshot(int32_t viewer_seat) {
    return placeholder_record("signal_shuffle_build_snapshot", viewer_seat);
}

// PLACEHOLDER
void signal_shuffle_reset(void) {
    placeholder_record("signal_shuffle_reset");
}

}  // namespace family_games
