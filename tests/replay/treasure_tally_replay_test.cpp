// Treasure tally under a replay of the real guest: three seats five actions
// into the game, seats 0 and 1 with hidden choices pending, restored with
// seat 1 bound to a connection the room does not have. Every broadcast
// rebuilds seat 1's family snapshot, which shows seat 1 its own choice only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family_replay_fixture.h"

namespace replay_test {
namespace {

constexpr int32_t kTreasureTally = 25;

class TreasureTallyReplay : public FamilyReplayTest {};

TEST_F(TreasureTallyReplay, SeatOneSeesOnlyItsOwnPendingChoice) {
    seat_room(kTreasureTally, 10, 3, 1);
    // (seat, choice): expedition 0 resolves, then seat 1 banks and seat 0
    // digs safely; seat 2 has not chosen.
    const int32_t actions[][2] = {{0, 3}, {2, 2}, {1, 3}, {1, 1}, {0, 2}};
    int32_t sequence[3] = {0, 0, 0};
    for (const auto &a : actions) {
        ASSERT_EQ(family_games::family_table_submit(kTreasureTally, a[0], ++sequence[a[0]], a[1], 0), 0);
    }
    ASSERT_EQ(treasure_tally_pending_mask, 3);
    const std::string text = document(12);

    const std::string first = replay(text);
    ASSERT_EQ(family_table_snapshot_word_count, 48);
    EXPECT_EQ(family_table_snapshot_game_id, kTreasureTally);
    EXPECT_EQ(family_table_snapshot_viewer_seat, 1);
    EXPECT_EQ(family_table_snapshot_session_revision, 12);
    EXPECT_EQ(family_table_snapshot_session_ack, 2);
    EXPECT_EQ(family_table_snapshot_simulation_value, 1);  // the expedition
    // Pending choices of seats 0..2: seat 1's bank only; the pending mask
    // and the count of seats that chose.
    EXPECT_EQ(std::vector<int32_t>(family_table_snapshot_words + 24, family_table_snapshot_words + 27),
              (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(family_table_snapshot_words[6], 3);
    EXPECT_EQ(family_table_snapshot_words[45], 2);
    EXPECT_EQ(static_cast<uint32_t>(treasure_tally_snapshot_hash), 0xBBB48EA9u);
    EXPECT_EQ(private_snapshot::state_hash, family_table_snapshot_visible_hash);

    EXPECT_EQ(replay(text), first);
}

}  // namespace
}  // namespace replay_test
