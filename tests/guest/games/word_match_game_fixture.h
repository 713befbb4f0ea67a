// A word match game as the authoritative record holds it, written by hand
// field by field as the rules leave it after a start, a reveal, the next
// round and the finish, so that the host screen's tests need no rules. Each
// change is taken as a new session revision.
#pragma once

#include <cstdint>

#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"

namespace guest_test {

class WordMatchGame {
public:
    static constexpr int32_t kSeats = 8;

    // A start: round 1 picking, prompt 1 with rotation 1 (slot 0 holds
    // choice id 8, "Moon"), scores 0, no reveal yet.
    void start(int32_t mask, int32_t identity = 1) {
        word_match_phase = 1;
        word_match_active_mask = mask;
        word_match_active_count = 0;
        for (int32_t s = 0; s < kSeats; ++s) {
            word_match_active[s] = (mask >> s) & 1;
            word_match_active_count += word_match_active[s];
            word_match_scores[s] = 0;
            word_match_last_reveal_words[s] = -1;
            word_match_revealed_choice[s] = -1;
        }
        word_match_reset_identity = identity;
        word_match_reveal_sequence = 0;
        word_match_last_reveal_round = 0;
        word_match_winners_mask = 0;
        word_match_round_index = 0;
        word_match_prompt_id = 1;
        word_match_choice_rotation = 1;
        begin_round();
    }

    // Seat `seat` picks slot `slot`.
    void pick(int32_t seat, int32_t slot) {
        word_match_locked_choice[seat] = slot;
        word_match_submitted_mask |= 1 << seat;
        word_match_submitted_count += 1;
    }

    // The reveal: each seat's choice id (-1 none) and its new total.
    void reveal(const int32_t (&words)[kSeats], const int32_t (&scores)[kSeats]) {
        for (int32_t s = 0; s < kSeats; ++s) {
            word_match_revealed_choice[s] = words[s];
            word_match_last_reveal_words[s] = words[s];
            word_match_scores[s] = scores[s];
        }
        word_match_reveal_sequence += 1;
        word_match_last_reveal_round = word_match_round_index + 1;
        word_match_last_reveal_submitted_mask = word_match_submitted_mask;
        word_match_phase = 2;
        word_match_remaining_seconds = 0;
        word_match_reveal_seconds = 3;
    }

    void next_round() {
        word_match_round_index += 1;
        word_match_prompt_id = (word_match_prompt_id + 1) % 10;
        begin_round();
    }

    void finish(int32_t winners) {
        word_match_phase = 3;
        word_match_winners_mask = winners;
        word_match_reveal_seconds = 0;
    }

    // The presentation takes the state as the tick does, at a new revision.
    int32_t take(int32_t reduced_motion = 0) {
        revision += 1;
        return party_games::word_present_accept_reveal(revision, reduced_motion);
    }

    int32_t revision = 0;

private:
    static void begin_round() {
        word_match_phase = 1;
        word_match_remaining_seconds = 20;
        word_match_reveal_seconds = 0;
        word_match_submitted_mask = 0;
        word_match_submitted_count = 0;
        for (int32_t s = 0; s < kSeats; ++s) {
            word_match_locked_choice[s] = -1;
            word_match_revealed_choice[s] = -1;
        }
    }
};

}  // namespace guest_test
