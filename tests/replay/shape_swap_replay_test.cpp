// Shape swap under a replay of the real guest: three seats two actions into
// the first round, seats 1 and 0 with choices pending, restored with seat 1
// bound to a connection the room does not have. Every broadcast rebuilds
// seat 1's family snapshot, which shows seat 1 its own hand and choice only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family_replay_fixture.h"

namespace replay_test {
namespace {

constexpr int32_t kShapeSwap = 30;

class ShapeSwapReplay : public FamilyReplayTest {};

std::vector<int32_t> family_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(family_table_snapshot_words + first, family_table_snapshot_words + first + count);
}

TEST_F(ShapeSwapReplay, SeatOneSeesOnlyItsOwnHand) {
    seat_room(kShapeSwap, 2, 3, 1);
    // (seat, action, slot): seat 1 hands slot 0 to the shop, seat 0 takes
    // offer A into slot 1; seat 2 has not submitted.
    const int32_t actions[][3] = {{1, 4, 0}, {0, 2, 1}};
    int32_t sequence[3] = {0, 0, 0};
    for (const auto &a : actions) {
        ASSERT_EQ(family_games::family_table_submit(kShapeSwap, a[0], ++sequence[a[0]], a[1], a[2]), 0);
    }
    ASSERT_EQ(shape_swap_shop_submitted_mask, 3);
    const std::string text = document(12);

    const std::string first = replay(text);
    ASSERT_EQ(family_table_snapshot_word_count, 48);
    EXPECT_EQ(family_table_snapshot_game_id, kShapeSwap);
    EXPECT_EQ(family_table_snapshot_viewer_seat, 1);
    EXPECT_EQ(family_table_snapshot_session_revision, 12);
    EXPECT_EQ(family_table_snapshot_session_ack, 1);
    EXPECT_EQ(family_table_snapshot_simulation_value, 0);  // the round
    // Seat 1's hand and its pending (action, slot); the others' stay hidden.
    EXPECT_EQ(family_words(14, 3), (std::vector<int32_t>{6, 9, 12}));
    EXPECT_EQ(family_words(22, 2), (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(family_table_snapshot_words[6], 3);
    EXPECT_EQ(shape_swap_shop_snapshot_hash, 780088524);
    EXPECT_EQ(private_snapshot::state_hash, family_table_snapshot_visible_hash);

    EXPECT_EQ(replay(text), first);
}

}  // namespace
}  // namespace replay_test
