// Pebble current's view: the 52 words every seat gets (only word 2, the
// viewer's seat, differs) and their hash, read back through the key store.
#include "guest/games/family/pebble_current.h"

#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

// Copies the game's globals into one shared word array for a viewing seat, then hashes that array.
// The build refuses first, then clears, fills and hashes in that order, since the hash reads the
// array itself through its key and not the fields it came from. A successful build overwrites the
// words of the one before, so a caller must take them before building for another seat.
constexpr uint32_t kViewKey = talvex::fnv1a("pebble_current_snapshot_words");
constexpr int32_t kViewerWord = 2;
constexpr int32_t kOwnersWord = 16;
constexpr int32_t kCurrentsWord = 32;
constexpr int32_t kScoresWord = 48;

static_assert(kScoresWord + kPebbleCurrentSeats == kPebbleCurrentViewWords);
static_assert(sizeof pebble_current_snapshot_words / sizeof(int32_t) == kPebbleCurrentViewWords);

}  // namespace

int32_t pebble_current_hash_snapshot(uint32_t key) {
    int32_t capacity = aot_length_query(key, AOT_MAX_LENGTH);
    int32_t h = 1629;
    for (int32_t i = 0; i < kPebbleCurrentViewWords; ++i) {
        // Leaving out the viewer's seat gives the seats of one state the same hash.
        if (i == kViewerWord) continue;
        // An index past a `.max_length` a restored image shrank adds 0.
        int32_t word = i < capacity ? aot_int_array_get(key, 0, i) : 0;
        // The multiply makes the order of the words count; with word 0 at 1, the first pass gives
        // 1629 × 43 + 1 = 70048.
        h = wrap_add(wrap_mul(h, 43), word);
    }
    return h;
}

int32_t pebble_current_build_snapshot(int32_t viewer_seat) {
    // A refusal zeroes only the count; the words and hash of the last build stay, so the count
    // tells whether there is a view.
    if (!pebble_current_seat_in_mask(pebble_current_active_mask, viewer_seat) || pebble_current_revision < 1) {
        pebble_current_snapshot_word_count = 0;
        return 0;
    }
    int32_t *words = pebble_current_snapshot_words;
    for (int32_t i = 0; i < kPebbleCurrentViewWords; ++i) words[i] = 0;
    words[0] = 1;
    words[1] = pebble_current_phase;
    words[kViewerWord] = viewer_seat;
    words[3] = pebble_current_active_mask;
    words[4] = pebble_current_active_count;
    words[5] = pebble_current_current_seat;
    words[6] = pebble_current_move_count;
    words[7] = wrap_mul(3, pebble_current_active_count);
    words[8] = pebble_current_variant;
    words[9] = pebble_current_current_direction;
    words[10] = pebble_current_objective_cell;
    words[11] = pebble_current_winner_mask;
    words[12] = pebble_current_revision;
    words[13] = pebble_current_seed;
    words[14] = pebble_current_last_seat;
    words[15] = pebble_current_last_cell;
    for (int32_t cell = 0; cell < kPebbleCurrentCells; ++cell) {
        // The shift sends an owner of -1 as 0 and seat 0 as 1.
        words[kOwnersWord + cell] = wrap_add(pebble_current_owner[cell], 1);
        words[kCurrentsWord + cell] = pebble_current_cell_current(cell);
    }
    for (int32_t seat = 0; seat < kPebbleCurrentSeats; ++seat) words[kScoresWord + seat] = pebble_current_scores[seat];
    pebble_current_snapshot_word_count = kPebbleCurrentViewWords;
    pebble_current_snapshot_hash = pebble_current_hash_snapshot(kViewKey);
    return kPebbleCurrentViewWords;
}

}  // namespace family_games
