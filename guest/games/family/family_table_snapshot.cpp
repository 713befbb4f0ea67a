// The family snapshot: the view the active game builds for one seat, copied
// by its state key through the key store and wrapped with the frame's
// visible hash. Each build clears the record first and leaves it either
// complete or clear.
#include "guest/games/family/family_table_snapshot.h"

#include "guest/core/checked_index.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/family_table_dispatch.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"

namespace family_games {

namespace {

constexpr int32_t kMaxWords = 64;

static_assert(sizeof family_table_snapshot_words / sizeof family_table_snapshot_words[0] == kMaxWords);

}  // namespace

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

bool family_table_copy_snapshot_words(uint32_t key, int32_t count) {
    if (count < 1 || count > kMaxWords) return false;
    int32_t capacity = aot_length_query(key, AOT_MAX_LENGTH);
    // Only a restored image can hold a `.max_length` below the count; the
    // copy then fails whole rather than send a view with missing words.
    if (count > capacity) return false;
    for (int32_t i = 0; i < count; ++i) family_table_snapshot_words[i] = aot_int_array_get(key, 0, i);
    family_table_snapshot_word_count = count;
    return true;
}

int32_t family_table_visible_hash(int32_t game_id, int32_t viewer_seat, int32_t revision) {
    int32_t count = family_table_snapshot_word_count;
    uint32_t h = static_cast<uint32_t>(game_id) * 31u + static_cast<uint32_t>(viewer_seat) * 37u +
                 static_cast<uint32_t>(revision) * 41u + static_cast<uint32_t>(count) * 43u + 17u;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t word = static_cast<uint32_t>(guest::checked_get(family_table_snapshot_words, i));
        h = h * 47u + word * 53u + static_cast<uint32_t>(i) * 59u;
    }
    return static_cast<int32_t>(h);
}

int32_t family_table_build_snapshot(int32_t game_id, int32_t viewer_seat, int32_t revision) {
    family_table_clear_snapshot();
    if (game_id != family_table_active_game_id || !family_table_is_game(game_id)) return 0;
    if (viewer_seat < 0 || viewer_seat >= family_table_active_count) return 0;
    if (!family_table_seat_in_mask(family_table_active_mask, viewer_seat) || revision < 0) return 0;
    const FamilyGameRow *row = family_table_row(game_id);
    int32_t count = row->view(viewer_seat);
    if (!family_table_copy_snapshot_words(row->view_key, count) || count != row->words) {
        family_table_clear_snapshot();
        return 0;
    }
    family_table_snapshot_game_id = game_id;
    family_table_snapshot_viewer_seat = viewer_seat;
    family_table_snapshot_session_revision = revision;
    family_table_snapshot_session_ack = guest::checked_get(family_table_last_session_sequence, viewer_seat);
    family_table_snapshot_simulation_value = family_table_progress_value(game_id);
    family_table_snapshot_visible_hash = family_table_visible_hash(game_id, viewer_seat, revision);
    return family_table_snapshot_word_count;
}

}  // namespace family_games
