// The game contract's table: which ids have a row, which move kinds each row
// routes, and a row a test puts in place.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"

namespace {

using shell::game_contract_move;
using shell::game_contract_row;
using shell::GameCommand;
using shell::GameContractRow;

// Checks row lookup by game id, the routing of a move kind through a row, and the swapping of a
// row. The tests share one table, so a row put in place by one of them has to be gone before the
// next runs.
class SessionGameContractTest : public guest_test::GuestCoreTest {
protected:
    // Runs even when a failed ASSERT ends the test early, so a replaced row cannot leak.
    void TearDown() override {
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
};

TEST_F(SessionGameContractTest, RoomAndSharedTableGamesHaveRowsOtherIdsNone) {
    for (int32_t id : {1, 2, 5, 10, 21, 25, 30}) {
        const GameContractRow *row = game_contract_row(id);
        // Stops here on a missing row, since the next checks read through the pointer.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->game_id, id);
        EXPECT_GE(row->words_capacity, 14);
        EXPECT_LE(row->words_capacity, shell::kGameContractMaxWords);
    }
    // 0, 11, 20 and 31 lie right beside ids that do have rows.
    for (int32_t id : {-1, 0, 11, 20, 31, 50}) EXPECT_EQ(game_contract_row(id), nullptr) << id;
    EXPECT_EQ(game_contract_row(1)->words, ttt_snapshot_words);
    EXPECT_EQ(game_contract_row(2)->words, go_fish_snapshot_words);
    EXPECT_EQ(game_contract_row(24)->words, family_table_snapshot_words);
}

TEST_F(SessionGameContractTest, EachRowRoutesOnlyItsOwnMoveKinds) {
    struct Case {
        int32_t game;
        int32_t kind;
        bool routed;
    } cases[] = {{1, 2, true},  {1, 4, false},  {2, 4, true},   {3, 6, true},   {4, 7, true},  {4, 2, false},
                 {5, 8, true},  {5, 7, false},  {6, 9, true},   {6, 8, false},  {7, 10, true}, {7, 11, true},
                 {8, 12, true}, {8, 13, true},  {9, 14, true},  {10, 15, true}, {23, 16, true}, {23, 1, false},
                 {1, 0, false}};
    // Kind 2, for example, gives a handler for game 1 but null for game 4.
    for (const Case &c : cases) {
        EXPECT_EQ(game_contract_move(game_contract_row(c.game), c.kind) != nullptr, c.routed)
            << "game " << c.game << " kind " << c.kind;
    }
    EXPECT_EQ(game_contract_move(nullptr, 2), nullptr);
}

// Only the seed decides the result: the 5 passed below gives 1.
int32_t test_start(int32_t, int32_t seed, int32_t, int32_t, int32_t) {
    return seed > 0 ? 1 : 0;
}

TEST_F(SessionGameContractTest, ReplacedRowServesUntilRestored) {
    // Copied by value, so the original start pointer survives the replacement for the last check.
    const GameContractRow original = *game_contract_row(2);
    GameContractRow row = original;
    row.start = test_start;
    ASSERT_EQ(shell::game_contract_replace(row), 1);
    EXPECT_EQ(game_contract_row(2)->start(2, 5, 3, 2, 1), 1);

    // Id 11 has no row to replace, so the call reports 0.
    row.game_id = 11;
    EXPECT_EQ(shell::game_contract_replace(row), 0);

    shell::game_contract_restore();
    EXPECT_EQ(game_contract_row(2)->start, original.start);
}

}  // namespace
