// What one seat is sent of caption party: the round, the prompt, who has
// submitted and voted (not what), its own hand, choice, vote and caption,
// the shuffled captions once voting opens, and their authors and votes only
// with the round's results, the playing seats whose phones are gone or
// reconnecting (shell::session_away_word), and
// whether its vote was given back because the caption it voted for left with
// its author; 64 words and their hash. Also the hash of the
// whole game the host's presentation follows. Both chain in wrapping 32-bit
// arithmetic (unsigned, so the wrap is defined).
#include "guest/games/party/caption_party.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kViewFormat = 1;
constexpr int32_t kSeats = 8;
constexpr int32_t kFirstScoreWord = 18;
constexpr int32_t kFirstHandWord = 26;
constexpr int32_t kFirstCardWord = 30;
constexpr int32_t kFirstAuthorWord = 38;
constexpr int32_t kFirstVotesWord = 46;
constexpr int32_t kAwayWord = 54;
constexpr int32_t kVoteGivenBackWord = 55;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

bool phase_between(int32_t first, int32_t last) {
    return caption_party_phase >= first && caption_party_phase <= last;
}

int32_t own_entry(int32_t seat) {
    for (int32_t entry = 0; entry < caption_party_entry_count && entry < kSeats; ++entry) {
        if (caption_party_entry_author[entry] == seat) return entry;
    }
    return -1;
}

int32_t view_phase(void) {
    return phase_between(kCaptionVoting, kCaptionFinished) ? caption_party_phase : kCaptionChoosing;
}

}  // namespace

int32_t caption_build_snapshot(int32_t seat) {
    for (int32_t &word : caption_party_snapshot_words) word = 0;
    caption_party_snapshot_word_count = 0;
    if (seat < 0 || seat >= kSeats || caption_party_active[seat] == 0) return 0;
    int32_t *w = caption_party_snapshot_words;
    bool entries_shown = phase_between(kCaptionVoting, kCaptionFinished);
    bool results_shown = phase_between(kCaptionResults, kCaptionFinished);
    w[0] = kViewFormat;
    w[1] = view_phase();
    w[2] = seat;
    w[3] = caption_party_active_mask;
    w[4] = caption_party_active_count;
    w[5] = caption_party_round_index + 1;
    w[6] = kCaptionRounds;
    w[7] = caption_party_prompt_id;
    w[8] = caption_party_remaining_seconds;
    w[9] = caption_party_submitted_mask;
    w[10] = caption_party_voted_mask;
    w[11] = caption_party_choice[seat];
    int32_t vote = caption_party_vote_entry[seat];
    w[12] = vote == kCaptionVoteGivenBack ? -1 : vote;
    w[13] = entries_shown ? caption_party_entry_count : 0;
    w[14] = entries_shown ? own_entry(seat) : -1;
    w[15] = caption_party_phase == kCaptionFinished ? caption_party_winners_mask : 0;
    w[16] = results_shown ? caption_party_round_winning_entry_mask : 0;
    w[17] = results_shown ? caption_party_round_winning_author_mask : 0;
    for (int32_t s = 0; s < kSeats; ++s) w[kFirstScoreWord + s] = caption_party_scores[s];
    for (int32_t j = 0; j < kCaptionHandCards; ++j) {
        w[kFirstHandWord + j] = caption_party_hand_cards[kCaptionHandCards * seat + j];
    }
    for (int32_t entry = 0; entry < kSeats; ++entry) {
        bool in_use = entry < caption_party_entry_count;
        w[kFirstCardWord + entry] = entries_shown && in_use ? caption_party_entry_card[entry] : -1;
        // Nobody learns who wrote a caption, or how it fared, before the results.
        w[kFirstAuthorWord + entry] = results_shown && in_use ? caption_party_entry_author[entry] : -1;
        w[kFirstVotesWord + entry] = results_shown && in_use ? caption_party_entry_votes[entry] : 0;
    }
    // The seats nobody waits for: every screen marks them offline.
    w[kAwayWord] = caption_party_away_word();
    // The caption the seat voted for left with its author: it votes again,
    // and its screen says why.
    w[kVoteGivenBackWord] = caption_party_phase == kCaptionVoting && vote == kCaptionVoteGivenBack ? 1 : 0;
    caption_party_snapshot_word_count = kCaptionViewWords;
    return kCaptionViewWords;
}

int32_t caption_party_snapshot_hash(int32_t seat, int32_t revision) {
    uint32_t h = u(seat) * 31u + u(revision) * 37u + 17u;
    for (int32_t i = 0; i < kCaptionViewWords; ++i) h = h * 43u + u(caption_party_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

int32_t caption_party_state_hash(void) {
    uint32_t h = u(caption_party_phase) * 31u + u(caption_party_seed) * 37u + 29u;
    const int32_t scalars[] = {caption_party_active_mask, caption_party_active_count,      caption_party_round_index,
                               caption_party_prompt_id,   caption_party_remaining_seconds, caption_party_submitted_mask,
                               caption_party_voted_mask,  caption_party_entry_count};
    for (int32_t value : scalars) h = h * 43u + u(value);
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        h = h * 47u + u(caption_party_choice[seat]);
        h = h * 47u + u(caption_party_vote_entry[seat]);
        h = h * 47u + u(caption_party_scores[seat]);
    }
    for (int32_t entry = 0; entry < kSeats; ++entry) {
        h = h * 47u + u(caption_party_entry_card[entry]);
        h = h * 47u + u(caption_party_entry_author[entry]);
        h = h * 47u + u(caption_party_entry_votes[entry]);
    }
    return static_cast<int32_t>(h);
}

}  // namespace party_games
