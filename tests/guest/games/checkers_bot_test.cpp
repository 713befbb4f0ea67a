// Checkers' practice bot on the real practice session: on each position
// (the bot plays seat 1) it submits the move its fixed scan finds, through
// the session like a player's tap, or nothing when it has no move.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kBotSeat = 1;

struct Piece {
    int32_t square, code;
};

class CheckersBot : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(4));
        ASSERT_EQ(checkers_phase, 1);
    }
    // The game goes on from a position with only these pieces, the bot to
    // move.
    static void set_position(const std::vector<Piece> &mine, const std::vector<Piece> &theirs, int32_t forced) {
        for (int32_t &square : checkers_board) square = 0;
        checkers_piece_counts[0] = checkers_piece_counts[1] = 0;
        for (const auto *side : {&mine, &theirs}) {
            for (const Piece &piece : *side) {
                checkers_board[piece.square] = piece.code;
                checkers_piece_counts[checkers_piece_side(piece.code)] += 1;
            }
        }
        checkers_current_seat = kBotSeat;
        checkers_forced_piece = forced;
    }
};

struct BotCase {
    const char *name;
    std::vector<Piece> mine, theirs;  // side 1's and side 0's pieces
    int32_t forced;
    int32_t from, to;  // the bot's move, -1 for none
};

TEST_F(CheckersBot, PlaysTheFirstMoveOfItsScan) {
    const BotCase cases[] = {
        {"the lowest legal step", {{9, 3}, {10, 3}}, {{20, 1}}, -1, 9, 13},
        {"a jump when one is due", {{2, 3}, {13, 3}}, {{17, 1}, {29, 1}}, -1, 13, 22},
        {"the lowest jump", {{5, 3}, {13, 3}}, {{9, 1}, {17, 1}, {30, 1}}, -1, 5, 14},
        {"only the forced piece", {{5, 3}, {13, 3}}, {{9, 1}, {17, 1}, {30, 1}}, 13, 13, 22},
        {"a king jumps backwards", {{14, 4}}, {{2, 1}, {10, 1}, {22, 1}}, -1, 14, 7},
        {"no move, nothing sent", {{31, 3}}, {{22, 1}}, -1, -1, -1},
    };
    for (const BotCase &c : cases) {
        SCOPED_TRACE(c.name);
        set_position(c.mine, c.theirs, c.forced);
        int32_t sequence = checkers_event_sequence;
        std::vector<int32_t> before(checkers_board, checkers_board + kCheckersSquares);
        shell::practice_checkers_bot_move(kBotSeat);
        if (c.from < 0) {
            EXPECT_EQ(checkers_event_sequence, sequence);
            EXPECT_EQ(std::vector<int32_t>(checkers_board, checkers_board + kCheckersSquares), before);
            continue;
        }
        EXPECT_EQ(checkers_event_sequence, sequence + 1);
        EXPECT_EQ(checkers_event_from, c.from);
        EXPECT_EQ(checkers_event_to, c.to);
    }
}

TEST_F(CheckersBot, AnswersTheFirstMoveFromTheStart) {
    ASSERT_EQ(shell::session_seat_checkers_move(0, 20, 16), 0);
    shell::practice_checkers_bot_move(kBotSeat);
    EXPECT_EQ(checkers_event_sequence, 2);
    EXPECT_EQ(checkers_event_from, 8);
    EXPECT_EQ(checkers_event_to, 12);
    EXPECT_EQ(checkers_current_seat, 0);
}

}  // namespace
}  // namespace guest_test
