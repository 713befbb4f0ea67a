// Signal shuffle's view: 24 words with a check word over the others, and
// the view hash over all 24.
#include "guest/core/checked_index.h"
#include "guest/games/family/signal_shuffle.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

constexpr int32_t kCheckWord = 11;
constexpr int32_t kFirstScoreWord = 12;

// c = viewer × 29 + 23, then c × 43 + word over words 0..23 but the check
// word itself.
int32_t check_word(int32_t viewer_seat, const int32_t *words) {
    int32_t c = viewer_seat * 29 + 23;
    for (int32_t i = 0; i < kSignalViewWords; ++i) {
        if (i != kCheckWord) c = c * 43 + words[i];
    }
    return c;
}

int32_t view_hash(int32_t viewer_seat, const int32_t *words) {
    int32_t h = viewer_seat * 31 + 47;
    for (int32_t i = 0; i < kSignalViewWords; ++i) h = h * 43 + words[i];
    return h;
}

}  // namespace

int32_t signal_shuffle_build_snapshot(int32_t viewer_seat) {
    if (viewer_seat < 0 || viewer_seat >= signal_shuffle_active_count) {
        signal_shuffle_snapshot_word_count = 0;
        signal_shuffle_snapshot_hash = 0;
        return 0;
    }
    int32_t *words = signal_shuffle_snapshot_words;
    for (int32_t &word : signal_shuffle_snapshot_words) word = 0;
    int32_t round = signal_shuffle_round;
    words[0] = 1;
    words[1] = signal_shuffle_phase;
    words[2] = round;
    words[3] = signal_shuffle_parity_a(round);
    words[4] = signal_shuffle_parity_b(round);
    words[5] = signal_shuffle_seed;
    words[6] = signal_shuffle_active_mask;
    words[7] = signal_shuffle_active_count;
    words[8] = signal_shuffle_winner_mask;
    words[9] = signal_shuffle_accessibility_mode != 0 ? 1 : 0;
    words[10] = signal_shuffle_revision;
    for (int32_t seat = 0; seat < kSignalSeats; ++seat) words[kFirstScoreWord + seat] = signal_shuffle_score[seat];
    words[20] = signal_shuffle_submitted_mask;
    // A viewer below a restored seat count above 8 has no slot: reads 0.
    words[21] = guest::checked_get(signal_shuffle_last_input, viewer_seat);
    words[22] = guest::checked_get(signal_shuffle_last_processed_sequence, viewer_seat);
    words[23] = signal_shuffle_parity_flag(round);

    signal_shuffle_snapshot_word_count = kSignalViewWords;
    words[kCheckWord] = check_word(viewer_seat, words);
    signal_shuffle_snapshot_hash = view_hash(viewer_seat, words);
    return kSignalViewWords;
}

}  // namespace family_games
