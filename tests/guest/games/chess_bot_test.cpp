// Chess's practice bot on the real practice session: on each position (the
// bot plays black, seat 1) it submits the best-scoring move of its fixed
// scan through the session, like a player's tap.
#include <gtest/gtest.h>

#include "chess_position.h"
#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/shell/practice.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kBotSeat = 1;

class ChessBot : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(9));
        ASSERT_EQ(chess_phase, 1);
    }
};

TEST_F(ChessBot, AnswersTheFirstMoveWithTheQueensPawn) {
    ASSERT_EQ(shell::session_seat_chess_move(0, 12, 28), 0);
    shell::practice_chess_bot_move(kBotSeat);
    EXPECT_EQ(chess_ply_count, 2);
    EXPECT_EQ(chess_last_from, 51);  // d7-d5 scores 12 + 6 and comes before e7-e5
    EXPECT_EQ(chess_last_to, 35);
}

struct BotCase {
    const char *name;
    const char *fen;  // black to move
    int32_t from, to, promotion;
};

TEST_F(ChessBot, PlaysTheFirstBestMoveOfItsScan) {
    const BotCase cases[] = {
        {"the queen before the rook", "7k/8/8/3q4/2R1Q3/8/8/4K3 b", 35, 28, 0},
        {"a capture that promotes, as a queen", "4k3/8/8/8/8/8/1p6/R3K3 b", 9, 0, 4},
        {"a promotion before taking a rook", "4k3/3R4/8/8/8/8/p7/4K3 b", 8, 0, 4},
        {"out of check, the first of equal scores", "k7/8/8/8/8/8/8/Q3K3 b", 56, 49, 0},
        {"not the pinned knight's capture of the queen", "4k3/3n4/8/1BQ5/8/8/8/4K3 b", 60, 59, 0},
    };
    for (const BotCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(chess_test::chess_set_fen(c.fen));
        ASSERT_EQ(chess_phase, 1);
        shell::practice_chess_bot_move(kBotSeat);
        EXPECT_EQ(chess_ply_count, 1);
        EXPECT_EQ(chess_last_from, c.from);
        EXPECT_EQ(chess_last_to, c.to);
        EXPECT_EQ(chess_last_promotion, c.promotion);
    }
}

// Off its turn the session refuses the bot's move and nothing changes.
TEST_F(ChessBot, OffItsTurnNothingMoves) {
    shell::practice_chess_bot_move(kBotSeat);
    EXPECT_EQ(chess_ply_count, 0);
    EXPECT_EQ(chess_current_seat, 0);
}

}  // namespace
}  // namespace guest_test
