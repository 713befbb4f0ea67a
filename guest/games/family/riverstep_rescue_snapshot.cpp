// Riverstep rescue's view: the 48 words a seat's phone gets and their hash,
// which reads the words back through the key store by the array's key. The
// game has no secrets: viewers differ only in the viewer word.
#include "guest/games/family/riverstep_rescue.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

constexpr uint32_t kViewArrayKey = talvex::fnv1a("riverstep_rescue_snapshot_words");
static_assert(kViewArrayKey == 0x44B039A0u);

constexpr int32_t kFirstPositionWord = 12;
constexpr int32_t kFirstOrdinalWord = 18;

// h = 1,505, then h × 43 + word for each of the 48 words, read by the
// array's state key. An index at or past the array's .max_length (a
// restored companion can be below the capacity) reads as 0.
int32_t words_hash(uint32_t key) {
    int32_t bound = aot_length_query(key, AOT_MAX_LENGTH);
    uint32_t h = 1505;
    for (int32_t i = 0; i < kRiverstepViewWords; ++i) {
        int32_t word = i < bound ? aot_int_array_get(key, 0, i) : 0;
        h = h * 43u + static_cast<uint32_t>(word);
    }
    return static_cast<int32_t>(h);
}

}  // namespace

int32_t riverstep_rescue_build_snapshot(int32_t viewer_seat) {
    if (riverstep_rescue_seat_in_mask(riverstep_rescue_active_mask, viewer_seat) == 0 ||
        riverstep_rescue_revision < 1) {
        riverstep_rescue_snapshot_word_count = 0;
        return 0;
    }
    int32_t *words = riverstep_rescue_snapshot_words;
    for (int32_t i = 0; i < kRiverstepViewWords; ++i) words[i] = 0;
    words[0] = 1;
    words[1] = riverstep_rescue_phase;
    words[2] = viewer_seat;
    words[3] = riverstep_rescue_active_mask;
    words[4] = riverstep_rescue_active_count;
    words[5] = riverstep_rescue_layout;
    words[6] = riverstep_rescue_route_rotation;
    words[7] = riverstep_rescue_turn_seat;
    words[8] = riverstep_rescue_budget;
    words[9] = riverstep_rescue_stability;
    words[10] = riverstep_rescue_brace_tokens;
    words[11] = riverstep_rescue_rotate_tokens;
    for (int32_t seat = 0; seat < kRiverstepSeats; ++seat) {
        words[kFirstPositionWord + seat] = riverstep_rescue_position[seat];
        words[kFirstOrdinalWord + seat] = riverstep_rescue_last_sequence[seat];
    }
    words[24] = riverstep_rescue_revision;
    words[25] = riverstep_rescue_seed;
    words[26] = riverstep_rescue_winner_mask;
    words[27] = kRiverstepGoal;
    words[28] = riverstep_rescue_max_budget;
    words[29] = riverstep_rescue_max_stability;
    words[30] = riverstep_rescue_last_action;
    words[31] = riverstep_rescue_last_target;

    riverstep_rescue_snapshot_word_count = kRiverstepViewWords;
    riverstep_rescue_snapshot_hash = words_hash(kViewArrayKey);
    return kRiverstepViewWords;
}

}  // namespace family_games
