// Takeaway towers' view: the 24 words every seat gets (only word 2, the
// viewer's seat, differs) and their hash for a revision.
#include "guest/games/family/takeaway_towers.h"

#include "guest/games/family/family_arith.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Writes the current game into the shared view words, then hashes them. The build refuses a viewer
// who is not in play; otherwise it fills all 24 words, so nothing of an earlier view remains and
// no clearing is needed. The hash comes last because it reads the finished words back.
constexpr int32_t kViewerWord = 2;
constexpr int32_t kHeightsWord = 12;
constexpr int32_t kScoresWord = 15;
// Must match kFinished in the rules, which is local to that file.
constexpr int32_t kFinished = 2;

static_assert(sizeof takeaway_towers_snapshot_words / sizeof(int32_t) == kTakeawayTowersViewWords);

}  // namespace

int32_t takeaway_towers_hash_snapshot(int32_t revision) {
    // Skipping the viewer's word gives all seats the same hash for the same game and revision.
    // Revision 1 starts at 31 + 17 = 48, and word 0 makes it 48 × 43 + 1 = 2065.
    int32_t h = wrap_add(wrap_mul(revision, 31), 17);
    for (int32_t i = 0; i < kTakeawayTowersViewWords; ++i) {
        if (i != kViewerWord) h = wrap_add(wrap_mul(h, 43), takeaway_towers_snapshot_words[i]);
    }
    return h;
}

int32_t takeaway_towers_build_snapshot(int32_t viewer_seat, int32_t revision) {
    // A refusal clears only the count; the words and hash of the last view stay.
    if (viewer_seat < 0 || viewer_seat >= kTakeawayTowersSeats || takeaway_towers_active[viewer_seat] == 0) {
        takeaway_towers_snapshot_word_count = 0;
        return 0;
    }
    int32_t *words = takeaway_towers_snapshot_words;
    words[0] = 1;
    words[1] = takeaway_towers_phase == kFinished ? 2 : 1;
    words[kViewerWord] = viewer_seat;
    words[3] = takeaway_towers_active_mask;
    words[4] = takeaway_towers_active_count;
    words[5] = takeaway_towers_current_seat;
    words[6] = takeaway_towers_winners_mask;
    words[7] = takeaway_towers_modifier;
    words[8] = takeaway_towers_max_remove;
    words[9] = takeaway_towers_total_removed;
    words[10] = takeaway_towers_turn_count;
    words[11] = takeaway_towers_seed % 3;
    for (int32_t tower = 0; tower < kTakeawayTowersTowers; ++tower) {
        words[kHeightsWord + tower] = takeaway_towers_heights[tower];
    }
    for (int32_t seat = 0; seat < kTakeawayTowersSeats; ++seat)
        words[kScoresWord + seat] = takeaway_towers_scores[seat];
    words[19] = takeaway_towers_last_seat;
    words[20] = takeaway_towers_last_tower;
    words[21] = takeaway_towers_last_amount;
    words[22] = takeaway_towers_turn_count;
    words[23] = 0;
    takeaway_towers_snapshot_word_count = kTakeawayTowersViewWords;
    takeaway_towers_snapshot_hash = takeaway_towers_hash_snapshot(revision);
    return kTakeawayTowersViewWords;
}

}  // namespace family_games
