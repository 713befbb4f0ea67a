// What one seat is sent of word match: the round, the prompt and the six
// choice ids, who has picked (not what), its own pick, every score, the
// seats' words only once they are revealed, and the seats whose phones are
// gone; 49 words and their hash, which
// chains with 43 and wraps at 32 bits (unsigned, so the wrap is defined).
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kViewFormat = 2;
constexpr int32_t kSeats = 8;
constexpr int32_t kPicking = 1;
constexpr int32_t kFinished = 3;
constexpr int32_t kFirstChoiceWord = 12;
constexpr int32_t kFirstScoreWord = 18;
constexpr int32_t kFirstRevealedWord = 26;
constexpr int32_t kFirstLastRevealWord = 40;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

int32_t own_pick(int32_t seat) {
    if (word_match_mask_has_seat(word_match_submitted_mask, seat) == 0) return -1;
    return word_match_choice_id(word_match_locked_choice[seat]);
}

}  // namespace

int32_t word_match_view_for_seat(int32_t seat) {
    for (int32_t &word : word_match_snapshot_words) word = 0;
    word_match_snapshot_word_count = 0;
    if (seat < 0 || seat >= kSeats || word_match_active[seat] == 0) return 0;
    int32_t *w = word_match_snapshot_words;
    bool shows_picks = word_match_phase > kPicking && word_match_phase <= kFinished;
    w[0] = kViewFormat;
    w[1] = word_match_phase >= kPicking && word_match_phase <= kFinished ? word_match_phase : 0;
    w[2] = seat;
    w[3] = word_match_active_mask;
    w[4] = word_match_active_count;
    w[5] = word_match_round_index + 1;
    w[6] = kWordMatchRounds;
    w[7] = word_match_prompt_id;
    w[8] = word_match_remaining_seconds;
    w[9] = word_match_submitted_mask;
    w[10] = word_match_submitted_count;
    w[11] = own_pick(seat);
    for (int32_t slot = 0; slot < kWordMatchSlots; ++slot) w[kFirstChoiceWord + slot] = word_match_choice_id(slot);
    for (int32_t s = 0; s < kSeats; ++s) {
        w[kFirstScoreWord + s] = word_match_scores[s];
        // No seat sees another's pick before the reveal.
        w[kFirstRevealedWord + s] = shows_picks ? word_match_revealed_choice[s] : -1;
        w[kFirstLastRevealWord + s] = word_match_last_reveal_words[s];
    }
    w[34] = word_match_winners_mask;
    w[35] = word_match_reveal_seconds;
    w[36] = word_match_reset_identity;
    w[37] = word_match_reveal_sequence;
    w[38] = word_match_last_reveal_round;
    w[39] = word_match_last_reveal_submitted_mask;
    w[48] = word_match_away_word();
    word_match_snapshot_word_count = kWordMatchViewWords;
    return kWordMatchViewWords;
}

int32_t word_match_snapshot_hash(int32_t seat, int32_t revision) {
    uint32_t h = u(revision) * 31u + u(seat) * 37u + 19u;
    for (int32_t i = 0; i < kWordMatchViewWords; ++i) h = h * 43u + u(word_match_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace party_games
