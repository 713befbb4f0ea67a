// Shape swap's view: the 48 words a seat's phone gets and their hash, which
// reads the words back through the key store by the array's key. A seat
// sees its own hand and pending choice only.
#include "guest/games/family/shape_swap.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

constexpr uint32_t kViewArrayKey = talvex::fnv1a("shape_swap_shop_snapshot_words");
static_assert(kViewArrayKey == 0xDD4E9008u);

constexpr int32_t kFirstScoreWord = 8;
constexpr int32_t kFirstHandWord = 14;
constexpr int32_t kFirstShopWord = 17;
constexpr int32_t kFirstOrdinalWord = 24;
constexpr int32_t kShopCopyWord = 34;

// h = 1,511, then h × 43 + word for each of the 48 words, read by the
// array's state key. An index at or past the array's .max_length (a
// restored companion can be below the capacity) reads as 0.
int32_t words_hash(uint32_t key) {
    int32_t bound = aot_length_query(key, AOT_MAX_LENGTH);
    uint32_t h = 1511;
    for (int32_t i = 0; i < kShapeSwapViewWords; ++i) {
        int32_t word = i < bound ? aot_int_array_get(key, 0, i) : 0;
        h = h * 43u + static_cast<uint32_t>(word);
    }
    return static_cast<int32_t>(h);
}

}  // namespace

int32_t shape_swap_build_snapshot(int32_t viewer_seat) {
    if (!shape_swap_seat_is_active(shape_swap_shop_active_mask, viewer_seat) || shape_swap_shop_revision < 1) {
        shape_swap_shop_snapshot_word_count = 0;
        return 0;
    }
    int32_t *words = shape_swap_shop_snapshot_words;
    for (int32_t i = 0; i < kShapeSwapViewWords; ++i) words[i] = 0;
    words[0] = 1;
    words[1] = shape_swap_shop_phase;
    words[2] = viewer_seat;
    words[3] = shape_swap_shop_active_mask;
    words[4] = shape_swap_shop_active_count;
    words[5] = shape_swap_shop_round;
    words[6] = shape_swap_shop_submitted_mask;
    words[7] = shape_swap_shop_last_fulfilled_mask;
    for (int32_t seat = 0; seat < kShapeSwapSeats; ++seat) {
        words[kFirstScoreWord + seat] = shape_swap_shop_scores[seat];
        words[kFirstOrdinalWord + seat] = shape_swap_shop_last_sequence[seat];
    }
    for (int32_t slot = 0; slot < kShapeSwapSlots; ++slot) {
        words[kFirstHandWord + slot] = shape_swap_shop_hands[viewer_seat * kShapeSwapSlots + slot];
    }
    // After the end the round is 3, so the shop shows a round never played.
    const int32_t shop[3] = {shape_swap_wanted_shape(shape_swap_shop_round),
                             shape_swap_offer_a_shape(shape_swap_shop_round),
                             shape_swap_offer_b_shape(shape_swap_shop_round)};
    for (int32_t i = 0; i < 3; ++i) {
        words[kFirstShopWord + i] = shop[i];
        words[kShopCopyWord + i] = shop[i];
    }
    words[20] = shape_swap_shop_last_swapped_mask;
    words[21] = shape_swap_shop_winner_mask;
    words[22] = shape_swap_shop_pending_action[viewer_seat];
    words[23] = shape_swap_shop_pending_slot[viewer_seat];
    words[30] = shape_swap_shop_revision;
    words[31] = shape_swap_shop_seed;
    words[32] = kShapeSwapSlots;
    words[33] = shape_swap_count_seats(shape_swap_shop_submitted_mask);

    shape_swap_shop_snapshot_word_count = kShapeSwapViewWords;
    shape_swap_shop_snapshot_hash = words_hash(kViewArrayKey);
    return kShapeSwapViewWords;
}

}  // namespace family_games
