// Chess through the room session's contract: its start, its move (kind 14),
// the view and hash the snapshot code sends, and a new session, which leaves
// chess's record alone but can neither show nor move the old game.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/practice.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_contract.h"

namespace guest_test {
namespace {

using namespace board_games;

class ChessContract : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        row_ = shell::game_contract_row(9);
        ASSERT_NE(row_, nullptr);
    }
    const shell::GameContractRow *row_ = nullptr;
};

TEST_F(ChessContract, StartMoveAndView) {
    EXPECT_EQ(row_->start(9, 5, 7, 3, 1), 0);
    EXPECT_EQ(chess_phase, 0);
    ASSERT_EQ(row_->start(9, 5, 3, 2, 1), 1);
    EXPECT_EQ(chess_phase, 1);

    // The snapshot code sends the 25 words with the hash the phones check,
    // the same for both seats (golden values computed outside the program).
    for (int32_t seat : {0, 1}) {
        ASSERT_EQ(shell::snapshot_build_for_game(seat, 3, 9), 25) << seat;
        EXPECT_EQ(private_snapshot::word_count, 25);
        EXPECT_EQ(private_snapshot::words[15], 10950385);
        EXPECT_EQ(private_snapshot::state_hash, static_cast<int32_t>(0xc1c037cdu));
    }
    EXPECT_EQ(shell::snapshot_build_for_game(2, 3, 9), 0);  // not a chess seat

    EXPECT_EQ(shell::game_contract_move(row_, 7), nullptr);
    auto move = shell::game_contract_move(row_, 14);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move(shell::GameCommand{9, 1, 52, 36, 1, 1}), 9);
    EXPECT_EQ(move(shell::GameCommand{9, 0, 12, 28, 1, 1}), 0);
    EXPECT_EQ(chess_board[28], 1);
    EXPECT_EQ(row_->clock_step(60), 0);
    row_->reset();
    EXPECT_EQ(chess_phase, 0);
    EXPECT_EQ(chess_board[28], 0);
}

class ChessNewSession : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(9));
        ASSERT_EQ(chess_phase, 1);
    }
};

// A new session keeps chess's record until chess is next selected, but no
// game is selected in it: the old game takes no move, sends no view and has
// no seat to move, and selecting chess again starts a fresh game.
TEST_F(ChessNewSession, TheOldGameIsNeitherShownNorMoved) {
    ASSERT_EQ(shell::session_seat_chess_move(0, 12, 28), 0);
    shell::practice_open_session();
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(chess_ply_count, 1);  // still there, as the session leaves chess alone
    EXPECT_NE(shell::session_seat_chess_move(1, 52, 36), 0);
    EXPECT_EQ(chess_ply_count, 1);
    EXPECT_EQ(chess_board[52], 7);
    EXPECT_EQ(shell::snapshot_game_for_seat(0), 0);
    EXPECT_EQ(app_current_turn_seat(), -1);
    EXPECT_EQ(app_selected_game_finished(), 0);

    app_start_game(9);
    ASSERT_EQ(app::last_result, 0);
    EXPECT_EQ(chess_ply_count, 0);
    EXPECT_EQ(chess_board[12], 1);
    EXPECT_EQ(chess_board[28], 0);
    EXPECT_EQ(chess_current_seat, 0);
}

}  // namespace
}  // namespace guest_test
