// Chess's status after a move: check, checkmate and stalemate, the
// repetition history with its effective en-passant square, insufficient
// material, and state out of range (as a restored snapshot may hold) read
// without harm.
#include <gtest/gtest.h>

#include <vector>

#include "chess_position.h"
#include "core/guest_core_fixture.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;
using chess_test::chess_set_fen;

struct Ply {
    int32_t from, to;
};

class ChessStatus : public GuestCoreTest {
protected:
    // Plays the moves from the current position, the side to move in turn;
    // each must be accepted.
    static void play(const std::vector<Ply> &plies) {
        for (const Ply &ply : plies) {
            ASSERT_EQ(chess_apply_move(chess_current_seat, ply.from, ply.to), 0) << ply.from << "->" << ply.to;
        }
    }
};

TEST_F(ChessStatus, KnightsOutAndBackTwiceDrawOnTheEighthPly) {
    ASSERT_EQ(chess_start(3, 2), 1);
    const Ply out_and_back[] = {{6, 21}, {62, 45}, {21, 6}, {45, 62}};
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(chess_phase, 1) << "round " << round << " ply " << i;
            play({out_and_back[i]});
        }
        EXPECT_EQ(chess_repetition_count, round + 2);  // the start position again
    }
    EXPECT_EQ(chess_ply_count, 8);
    EXPECT_EQ(chess_phase, 3);
    EXPECT_EQ(chess_winner_seat, -1);
    EXPECT_EQ(chess_draw_reason, 1);
    EXPECT_EQ(chess_apply_move(0, 6, 21), 12);
}

// After 1.e4 no black pawn can take on e3, so the double step leaves no
// trace and the position after it comes back by knight moves; a black pawn
// on d4 could take, so it does not.
TEST_F(ChessStatus, AnUnanswerableDoubleStepLeavesNoTrace) {
    const std::vector<Ply> shuffle = {{12, 28}, {62, 45}, {6, 21}, {45, 62}, {21, 6}};
    ASSERT_EQ(chess_start(3, 2), 1);
    play(shuffle);
    EXPECT_EQ(chess_repetition_count, 2);
    EXPECT_EQ(chess_position_repeats(0), 1);
    EXPECT_EQ(chess_position_repeats(1), 0);

    ASSERT_TRUE(chess_set_fen("rnbqkbnr/pppppppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    play(shuffle);
    EXPECT_EQ(chess_history_ep[0], 20);  // d4 could take on e3
    EXPECT_EQ(chess_effective_en_passant(), -1);
    EXPECT_EQ(chess_repetition_count, 1);
    EXPECT_EQ(chess_position_repeats(0), 0);
}

TEST_F(ChessStatus, EffectiveEnPassantNeedsALegalCapture) {
    struct Case {
        const char *fen;
        int32_t expected;
    } cases[] = {
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", 20},     // d4 takes
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3", 20},     // f4 takes, found on the right
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3", -1},      // no pawn beside it
        {"8/8/8/8/k2pP2R/8/8/4K3 b - e3", -1},     // taking would expose the king on the rank
        {"4k3/8/8/8/3pP3/8/8/4K3 w - e3", -1},     // the square is not the side to move's to take
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 43},     // white takes upwards
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(chess_set_fen(c.fen)) << c.fen;
        EXPECT_EQ(chess_effective_en_passant(), c.expected) << c.fen;
    }
}

TEST_F(ChessStatus, CheckmateAndStalemate) {
    ASSERT_EQ(chess_start(3, 2), 1);
    play({{13, 21}, {52, 36}, {14, 30}});  // f3 e5 g4
    EXPECT_EQ(chess_in_check, 0);
    play({{59, 31}});  // Qh4 mate
    EXPECT_EQ(chess_phase, 2);
    EXPECT_EQ(chess_winner_seat, 1);
    EXPECT_EQ(chess_in_check, 1);
    EXPECT_EQ(chess_draw_reason, 0);

    ASSERT_TRUE(chess_set_fen("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1"));
    play({{5, 53}});  // Qf7: the black king has no move and is not in check
    EXPECT_EQ(chess_phase, 3);
    EXPECT_EQ(chess_winner_seat, -1);
    EXPECT_EQ(chess_in_check, 0);
    EXPECT_EQ(chess_draw_reason, 4);

    ASSERT_EQ(chess_start(3, 2), 1);
    play({{12, 28}, {53, 45}, {3, 39}});  // e4 f6 Qh5, check
    EXPECT_EQ(chess_in_check, 1);
    EXPECT_EQ(chess_phase, 1);
    play({{54, 46}});  // g6 blocks
    EXPECT_EQ(chess_in_check, 0);
}

struct MaterialCase {
    const char *name;
    const char *fen;
    int32_t insufficient;
};

TEST_F(ChessStatus, InsufficientMaterialDraws) {
    const MaterialCase cases[] = {
        {"king against king", "8/8/8/4k3/8/8/8/4K3 w", 1},
        {"a knight", "8/8/8/4k3/8/8/8/4KN2 w", 1},
        {"a bishop", "8/8/8/4k3/8/8/8/4KB2 b", 1},
        {"a bishop each on one colour", "2b5/8/8/4k3/8/8/8/4KB2 w", 1},
        {"a bishop each on both colours", "5b2/8/8/4k3/8/8/8/4KB2 w", 0},
        {"two knights of one side", "8/8/8/4k3/8/8/8/4KNN1 w", 0},
        {"two bishops of one side on one colour", "8/8/8/4k3/8/8/4B3/4KB2 w", 0},
        {"a knight each", "6n1/8/8/4k3/8/8/8/4KN2 w", 0},
        {"a knight and a bishop", "8/8/8/4k3/8/8/8/4KBN1 w", 0},
        {"a pawn", "8/8/8/4k3/8/8/4P3/4K3 w", 0},
        {"a rook", "8/8/8/4k3/8/8/8/4K2r w", 0},
    };
    for (const MaterialCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(chess_set_fen(c.fen));
        EXPECT_EQ(chess_insufficient_material(), c.insufficient);
        EXPECT_EQ(chess_phase, c.insufficient != 0 ? 3 : 1);
        EXPECT_EQ(chess_draw_reason, c.insufficient != 0 ? 3 : 0);
    }
    // A capture that leaves two bare kings ends the game at once.
    ASSERT_TRUE(chess_set_fen("8/8/8/4k3/8/8/3r4/4K3 w"));
    play({{4, 11}});
    EXPECT_EQ(chess_phase, 3);
    EXPECT_EQ(chess_draw_reason, 3);
}

// The fifty-move rule comes before the material and repetition draws, and a
// move that leaves no legal reply comes before all of them.
TEST_F(ChessStatus, DrawsInTheirOrder) {
    ASSERT_TRUE(chess_set_fen("8/8/8/4k3/8/8/8/4K3 w - - 100 80"));
    EXPECT_EQ(chess_draw_reason, 2);
    ASSERT_TRUE(chess_set_fen("7k/5Q2/6K1/8/8/8/8/8 w - - 99 80"));
    play({{53, 54}});  // Qg7 mate on the hundredth quiet ply
    EXPECT_EQ(chess_phase, 2);
    EXPECT_EQ(chess_winner_seat, 0);
    EXPECT_EQ(chess_draw_reason, 0);
}

TEST_F(ChessStatus, TheHistoryHoldsAtMost128Positions) {
    ASSERT_EQ(chess_start(3, 2), 1);
    chess_history_count = 127;
    play({{6, 21}});
    EXPECT_EQ(chess_history_count, 128);
    play({{62, 45}});
    EXPECT_EQ(chess_history_count, 128);  // nothing more is recorded
    EXPECT_EQ(chess_phase, 1);
}

// A restored snapshot may hold any values; the status and the snapshot read
// them without stepping outside their arrays.
TEST_F(ChessStatus, OutOfRangeStateIsReadSafely) {
    ASSERT_EQ(chess_start(3, 2), 1);
    chess_history_count = 100000;
    chess_en_passant_square = 999;
    chess_board[30] = 77;
    chess_record_position();
    chess_update_status();
    EXPECT_EQ(chess_effective_en_passant(), -1);
    EXPECT_EQ(chess_position_repeats(5000), 0);
    EXPECT_EQ(chess_build_snapshot(0), 25);
    chess_history_count = -4;
    chess_current_seat = 7;
    chess_record_position();
    chess_update_status();
    EXPECT_EQ(chess_history_count, -4);
    EXPECT_EQ(chess_build_snapshot(1), 25);
}

}  // namespace
}  // namespace guest_test
