// Treasure tally's view: the 48 words a seat's phone gets and their hash,
// which reads the words back through the key store by the array's key.
#include "guest/games/family/treasure_tally.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

constexpr uint32_t kViewArrayKey = talvex::fnv1a("treasure_tally_snapshot_words");
static_assert(kViewArrayKey == 0x636776F4u);

constexpr int32_t kFirstScoreWord = 8;
constexpr int32_t kFirstCargoWord = 16;
constexpr int32_t kFirstPendingWord = 24;
constexpr int32_t kFirstOrdinalWord = 32;

// h = 1,507, then h × 43 + word for each of the 48 words, read by the
// array's state key. An index at or past the array's .max_length (a
// restored companion can be below the capacity) reads as 0.
int32_t words_hash(uint32_t key) {
    int32_t bound = aot_length_query(key, AOT_MAX_LENGTH);
    int32_t h = 1507;
    for (int32_t i = 0; i < kTreasureViewWords; ++i) {
        int32_t word = i < bound ? aot_int_array_get(key, 0, i) : 0;
        h = h * 43 + word;
    }
    return h;
}

}  // namespace

int32_t treasure_tally_build_snapshot(int32_t viewer_seat) {
    if (!treasure_tally_seat_in_mask(treasure_tally_active_mask, viewer_seat) || treasure_tally_revision < 1) {
        treasure_tally_snapshot_word_count = 0;
        return 0;
    }
    int32_t *words = treasure_tally_snapshot_words;
    for (int32_t i = 0; i < kTreasureViewWords; ++i) words[i] = 0;
    words[0] = 1;
    words[1] = treasure_tally_phase;
    words[2] = viewer_seat;
    words[3] = treasure_tally_active_mask;
    words[4] = treasure_tally_active_count;
    words[5] = treasure_tally_expedition;
    words[6] = treasure_tally_pending_mask;
    words[7] = treasure_tally_banked_mask;
    for (int32_t seat = 0; seat < kTreasureSeats; ++seat) {
        words[kFirstScoreWord + seat] = treasure_tally_scores[seat];
        words[kFirstCargoWord + seat] = treasure_tally_cargo[seat];
        words[kFirstOrdinalWord + seat] = treasure_tally_last_sequence[seat];
    }
    // A seat sees its own pending choice only.
    words[kFirstPendingWord + viewer_seat] = treasure_tally_pending_choice[viewer_seat];
    words[40] = treasure_tally_revision;
    words[41] = treasure_tally_seed;
    words[42] = treasure_tally_variant;
    words[43] = treasure_tally_winner_mask;
    words[44] = kTreasureExpeditions;
    words[45] = treasure_tally_count_seats(treasure_tally_pending_mask);
    // Who completed the last expedition, shown while nothing is pending.
    bool resolved = treasure_tally_pending_mask == 0 && treasure_tally_last_seat >= 0;
    words[46] = resolved ? treasure_tally_last_seat + 1 : 0;
    words[47] = resolved ? treasure_tally_last_choice : 0;

    treasure_tally_snapshot_word_count = kTreasureViewWords;
    treasure_tally_snapshot_hash = words_hash(kViewArrayKey);
    return kTreasureViewWords;
}

}  // namespace family_games
