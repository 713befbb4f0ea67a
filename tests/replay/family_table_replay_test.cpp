// Corner keepers under a replay of the real guest: its first worked game,
// finished, restored with seat 1 bound to a connection the room does not
// have. Every broadcast rebuilds seat 1's family snapshot.
#include <gtest/gtest.h>

#include <string>

#include "family_replay_fixture.h"

namespace replay_test {
namespace {

constexpr int32_t kCornerKeepers = 21;

class FamilyTableReplay : public FamilyReplayTest {};

TEST_F(FamilyTableReplay, TheSessionRebuildsTheRestoredGamesViewForItsSeat) {
    // Two seats, corner keepers finished by its lowest-edge game, at session
    // revision 30.
    seat_room(kCornerKeepers, 2, 2, 1);
    int32_t sequence[2] = {0, 0};
    while (corner_keepers_phase == 1) {
        int32_t seat = corner_keepers_current_seat;
        int32_t edge = 0;
        while (corner_keepers_edge_owner[edge] >= 0) ++edge;
        ASSERT_EQ(family_games::family_table_submit(kCornerKeepers, seat, ++sequence[seat], edge, 0), 0);
    }
    const std::string text = document(30);

    const std::string first = replay(text);
    EXPECT_EQ(family_table_snapshot_word_count, 50);
    EXPECT_EQ(family_table_snapshot_game_id, kCornerKeepers);
    EXPECT_EQ(family_table_snapshot_viewer_seat, 1);
    EXPECT_EQ(family_table_snapshot_session_revision, 30);
    EXPECT_EQ(family_table_snapshot_simulation_value, 24);
    EXPECT_EQ(family_table_snapshot_session_ack, 13);
    EXPECT_EQ(family_table_snapshot_visible_hash, -1374215380);
    EXPECT_EQ(private_snapshot::state_hash, -1374215380);

    EXPECT_EQ(replay(text), first);
}

}  // namespace
}  // namespace replay_test
