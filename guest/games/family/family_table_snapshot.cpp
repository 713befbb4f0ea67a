// PLACEHOLDER: the shared-table games' snapshot clear, until those games
// land with their snapshot builder. It clears the whole record, as the
// session's snapshot code relies on.
#include "guest/games/family/family_table_snapshot.h"

#include "guest/guest_state.h"

namespace family_games {

// PLACEHOLDER
void family_table_clear_snapshot(void) {
    family_table_snapshot_word_count = 0;
    family_table_snapshot_visible_hash = 0;
    family_table_snapshot_session_ack = 0;
    family_table_snapshot_simulation_value = 0;
    family_table_snapshot_game_id = 0;
    family_table_snapshot_viewer_seat = 0;
    family_table_snapshot_session_revision = 0;
    for (int32_t &word : family_table_snapshot_words) word = 0;
}

}  // namespace family_games
