// Corner keepers' view: the 50 words every seat gets (only word 2, the
// viewer's seat, differs) and their hash, read back through the key store.
#include "guest/games/family/corner_keepers.h"

#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

// Must spell the view array's name exactly as row 21 of the dispatch table does, since both the
// hash here and the frame's copy find the words by this key.
constexpr uint32_t kViewKey = talvex::fnv1a("corner_keepers_snapshot_words");
constexpr int32_t kScoresWord = 9;
constexpr int32_t kOrdinalsWord = 13;
constexpr int32_t kEdgesWord = 17;
constexpr int32_t kCellsWord = 41;

// Pins the end of the layout: cells start at 41, so 9 of them fill words 41 to 49. The gaps before
// them leave 4 words each for scores and ordinals and 24 for edges.
static_assert(kCellsWord + kCornerKeepersCells == kCornerKeepersViewWords);
static_assert(sizeof corner_keepers_snapshot_words / sizeof(int32_t) == kCornerKeepersViewWords);

}  // namespace

void corner_keepers_clear_snapshot(void) {
    for (int32_t &word : corner_keepers_snapshot_words) word = 0;
    corner_keepers_snapshot_word_count = 0;
    corner_keepers_snapshot_state_hash = 0;
}

int32_t corner_keepers_hash_snapshot(uint32_t key) {
    int32_t capacity = aot_length_query(key, AOT_MAX_LENGTH);
    int32_t h = 73;
    for (int32_t i = 0; i < kCornerKeepersViewWords; ++i) {
        // An index past a `.max_length` a restored image shrank adds 0.
        int32_t word = i < capacity ? aot_int_array_get(key, 0, i) : 0;
        // Multiplying before adding makes the hash depend on word order; with word 0 equal to 1
        // the first round gives 73 * 73 + 1 = 5330.
        h = wrap_add(wrap_mul(h, 73), word);
    }
    return h;
}

int32_t corner_keepers_build_snapshot(int32_t viewer_seat) {
    // A refused viewer leaves the previous words, count and hash in place, so callers must go by
    // the returned 0.
    if (!corner_keepers_seat_in_mask(corner_keepers_active_mask, viewer_seat)) return 0;
    int32_t *words = corner_keepers_snapshot_words;
    words[0] = 1;
    words[1] = corner_keepers_phase;
    words[2] = viewer_seat;
    words[3] = corner_keepers_active_mask;
    words[4] = corner_keepers_active_count;
    words[5] = corner_keepers_current_seat;
    words[6] = corner_keepers_turn_count;
    words[7] = corner_keepers_revision;
    words[8] = corner_keepers_winner_mask;
    for (int32_t seat = 0; seat < kCornerKeepersSeats; ++seat) {
        words[kScoresWord + seat] = corner_keepers_scores[seat];
        words[kOrdinalsWord + seat] = corner_keepers_last_sequence[seat];
    }
    for (int32_t edge = 0; edge < kCornerKeepersEdges; ++edge)
        words[kEdgesWord + edge] = corner_keepers_edge_owner[edge];
    for (int32_t cell = 0; cell < kCornerKeepersCells; ++cell)
        words[kCellsWord + cell] = corner_keepers_cell_owner[cell];
    corner_keepers_snapshot_word_count = kCornerKeepersViewWords;
    // Runs after every word is stored, because the hash reads the array itself.
    corner_keepers_snapshot_state_hash = corner_keepers_hash_snapshot(kViewKey);
    return 1;
}

}  // namespace family_games
