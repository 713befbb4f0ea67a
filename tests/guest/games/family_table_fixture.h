// The shared-table frame's tests start from the guest's starting state with
// every family game reset, as a new session leaves them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"

namespace guest_test {

class FamilyTableTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        family_games::family_table_reset_all();
    }
    // A seat's action through the frame, each with the seat's next sequence
    // number, as the session sends them.
    int32_t act(int32_t game, int32_t seat, int32_t first, int32_t second = 0) {
        return family_games::family_table_submit(game, seat, ++sequences_[seat & 7], first, second);
    }
    // Starts a game for the first `count` seats, sequences from 0.
    int32_t start(int32_t game, int32_t seed, int32_t count) {
        for (int32_t &sequence : sequences_) sequence = 0;
        family_games::family_table_reset_all();
        return family_games::family_table_start(game, seed, (1 << count) - 1, count, 1);
    }

private:
    int32_t sequences_[8] = {};
};

template <size_t N>
std::vector<int32_t> words_of(const int32_t (&words)[N], size_t count = N) {
    return std::vector<int32_t>(words, words + count);
}

inline std::vector<int32_t> family_words(void) {
    return words_of(family_table_snapshot_words, static_cast<size_t>(family_table_snapshot_word_count));
}

// Whether the family snapshot record and all its words are zero.
inline bool family_snapshot_clear(void) {
    for (int32_t word : family_table_snapshot_words) {
        if (word != 0) return false;
    }
    return family_table_snapshot_word_count == 0 && family_table_snapshot_visible_hash == 0 &&
           family_table_snapshot_session_ack == 0 && family_table_snapshot_simulation_value == 0 &&
           family_table_snapshot_game_id == 0 && family_table_snapshot_viewer_seat == 0 &&
           family_table_snapshot_session_revision == 0;
}

}  // namespace guest_test
