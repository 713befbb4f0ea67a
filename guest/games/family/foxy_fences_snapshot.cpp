// Foxy fences' view: the 32 words a seat's phone gets, with a check word over
// the others and the view's hash. The board holds no secrets: viewers differ
// only in the check word, their seat and their last ordinal.
#include "guest/games/family/family_arith.h"
#include "guest/games/family/foxy_fences.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

constexpr int32_t kCheckWord = 11;
constexpr int32_t kFirstScoreWord = 14;
constexpr int32_t kFirstEdgeWord = 18;

// Fences left of seats 0..3 as base-3 digits, seat 0 lowest.
int32_t fences_remaining_word(void) {
    int32_t word = 0;
    int32_t digit = 1;
    for (int32_t seat = 0; seat < kFoxySeats; ++seat) {
        word = wrap_add(word, wrap_mul(foxy_fences_fences_remaining[seat], digit));
        digit *= 3;
    }
    return word;
}

// c = viewer × 29 + 23, then c × 43 + word over every word but the check
// word itself.
int32_t check_word(int32_t viewer_seat) {
    int32_t c = wrap_add(wrap_mul(viewer_seat, 29), 23);
    for (int32_t i = 0; i < kFoxyViewWords; ++i) {
        if (i != kCheckWord) c = wrap_add(wrap_mul(c, 43), foxy_fences_snapshot_words[i]);
    }
    return c;
}

int32_t words_hash(int32_t viewer_seat) {
    int32_t h = wrap_add(wrap_mul(viewer_seat, 31), 47);
    for (int32_t word : foxy_fences_snapshot_words) h = wrap_add(wrap_mul(h, 43), word);
    return h;
}

}  // namespace

int32_t foxy_fences_build_snapshot(int32_t viewer_seat) {
    if (viewer_seat < 0 || viewer_seat >= foxy_fences_active_count ||
        !foxy_fences_seat_is_active(foxy_fences_active_mask, viewer_seat)) {
        foxy_fences_snapshot_word_count = 0;
        foxy_fences_snapshot_hash = 0;
        return 0;
    }
    int32_t *words = foxy_fences_snapshot_words;
    for (int32_t i = 0; i < kFoxyViewWords; ++i) words[i] = 0;
    words[0] = 1;
    words[1] = foxy_fences_phase;
    words[2] = foxy_fences_seed;
    words[3] = foxy_fences_layout_variant;
    words[4] = foxy_fences_fox_node;
    words[5] = foxy_fences_current_seat;
    words[6] = foxy_fences_turn_count;
    words[7] = foxy_fences_revision;
    words[8] = foxy_fences_active_mask;
    words[9] = foxy_fences_active_count;
    words[10] = foxy_fences_winner_mask;
    words[12] = foxy_fences_outcome;
    words[13] = fences_remaining_word();
    for (int32_t seat = 0; seat < kFoxySeats; ++seat) words[kFirstScoreWord + seat] = foxy_fences_fence_score[seat];
    // Owner + 2: 1 open, 0 closed at start, -1 walked, 2 + s fenced by seat s.
    for (int32_t edge = 0; edge < kFoxyEdges; ++edge) {
        words[kFirstEdgeWord + edge] = wrap_add(foxy_fences_edge_owner[edge], 2);
    }
    words[28] = viewer_seat;
    words[29] = foxy_fences_last_processed_sequence[viewer_seat];
    words[30] = kFoxyGoalNode;
    words[31] = foxy_fences_last_route_seat;
    words[kCheckWord] = check_word(viewer_seat);

    foxy_fences_snapshot_word_count = kFoxyViewWords;
    foxy_fences_snapshot_hash = words_hash(viewer_seat);
    return kFoxyViewWords;
}

}  // namespace family_games
