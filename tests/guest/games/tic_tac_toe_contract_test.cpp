// Tic-tac-toe through the room session's contract: its start, its place
// move, the view the snapshot code sends, and a new session that resets the
// game and its presentation.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/room_session.h"
#include "guest/stage/game_contract.h"

namespace guest_test {
namespace {

using namespace board_games;

class TicTacToeContract : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::game_contract_restore();
        row_ = shell::game_contract_row(1);
        ASSERT_NE(row_, nullptr);
    }
    const shell::GameContractRow *row_ = nullptr;
};

TEST_F(TicTacToeContract, StartPlaceAndView) {
    tic_tac_toe::phase = 2;
    tic_tac_toe::board[3] = 2;
    EXPECT_EQ(row_->start(1, 99, 3, 2, 4), 1);  // a start is a reset and never fails
    EXPECT_EQ(tic_tac_toe::phase, 1);
    EXPECT_EQ(tic_tac_toe::board[3], 0);

    auto place = shell::game_contract_move(row_, 2);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place(shell::GameCommand{1, 1, 4, 0, 1, 1}), 9);  // seat 0 moves first
    EXPECT_EQ(place(shell::GameCommand{1, 0, 4, 0, 1, 1}), 0);
    EXPECT_EQ(place(shell::GameCommand{1, 1, 4, 0, 1, 1}), 10);
    EXPECT_EQ(place(shell::GameCommand{1, 1, 9, 0, 1, 1}), 11);
    EXPECT_EQ(row_->clock_step(5), 0);

    // The view a seat is sent, with the hash the phones check, computed
    // outside the program for a fresh board (seat 1, revision 2).
    row_->start(1, 1, 3, 2, 1);
    ASSERT_EQ(shell::snapshot_build_for_game(1, 2, 1), 14);
    EXPECT_EQ(private_snapshot::word_count, 14);
    const std::vector<int32_t> fresh = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(private_snapshot::words, private_snapshot::words + 14), fresh);
    EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(0x34762922u));
}

TEST_F(TicTacToeContract, ANewSessionResetsTheGameAndItsPresentation) {
    ttt_present_reset();
    tic_tac_toe::board[0] = 1;
    tic_tac_toe::phase = 2;
    // The presentation has seen revision 40 of the session before.
    ASSERT_EQ(ttt_present_accept(40, 1, 1, 0, 0, 0), 1);
    shell::session_new();
    EXPECT_EQ(tic_tac_toe::board[0], 0);
    EXPECT_EQ(tic_tac_toe::phase, 1);
    EXPECT_EQ(ttt_present_last_revision, -1);
    // So the new session's low revisions are taken again.
    selected_game = 1;
    session::revision = 3;
    ttt_tick();
    EXPECT_EQ(ttt_present_last_revision, 3);
}

}  // namespace
}  // namespace guest_test
