// PLACEHOLDER: stands in for the shared-table games until the real code
// lands. Each function records its call; the start and the action return
// the answer a test set for them, else 0.
#include "guest/games/family/family_table.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
void family_table_reset_all(void) {
    placeholder_record("family_table_reset_all");
}

// PLACEHOLDER
int32_t family_table_start(int32_t game_id, int32_t seed, int32_t active_mask, int32_t count, int32_t epoch) {
    return placeholder_record("family_table_start", game_id, seed, active_mask, count, epoch);
}

// PLACEHOLDER
int32_t family_table_submit(int32_t game_id, int32_t seat, int32_t sequence, int32_t arg0, int32_t arg1) {
    return placeholder_record("family_table_submit", game_id, seat, sequence, arg0, arg1);
}

}  // namespace family_games
