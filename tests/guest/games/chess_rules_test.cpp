// Chess's rules: the start and its 25 words and hashes, the reset, the move
// command's checks in their order on small positions (castling, en passant,
// promotion, ranges, turns), what an accepted move records, and perft
// through the move command (golden counts computed outside the program).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess_position.h"
#include "core/guest_core_fixture.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;
using chess_test::chess_set_fen;

// Sets up a game with chess_start or chess_set_fen, sends it moves through chess_apply_move, and
// compares the globals those calls leave behind with fixed expectations. Squares run from a1 = 0
// along each rank to h8 = 63, so e2 is 12 and e4 is 28. White pieces are stored as 1 to 6 and
// black ones 6 higher, with 0 for an empty square. Since the state is global, a check depends on
// the calls before it, and looped cases set up or restore their position each time. The two
// helpers copy global arrays into vectors, so whole arrays compare by value.
std::vector<int32_t> board(void) {
    return std::vector<int32_t>(chess_board, chess_board + kChessSquares);
}

// Takes all 64 words rather than the count in use, so a comparison also catches stale values
// behind the last word.
std::vector<int32_t> words(void) {
    return std::vector<int32_t>(chess_snapshot_words, chess_snapshot_words + 64);
}

// Some tests expect phase 0 or the not-started refusal on entry, so no game may carry over from an
// earlier test.
class ChessRules : public GuestCoreTest {};

TEST_F(ChessRules, StartTakesExactlySeatsZeroAndOne) {
    // Each pair is a seat mask and a seat count. Only mask 3 (seats 0 and 1) with count 2 is
    // accepted: 5 also has two seats, but they are 0 and 2, and {3, 3} and {3, 1} have the right
    // mask with the wrong count.
    const int32_t refused[][2] = {{7, 3}, {3, 3}, {5, 2}, {1, 1}, {3, 1}};
    for (const auto &args : refused) {
        chess_board[10] = 5;  // a mark the refused start must leave alone
        EXPECT_EQ(chess_start(args[0], args[1]), 0) << args[0] << " " << args[1];
        EXPECT_EQ(chess_phase, 0);
        EXPECT_EQ(chess_board[10], 5);
    }
    ASSERT_EQ(chess_start(3, 2), 1);
    EXPECT_EQ(chess_phase, 1);
    EXPECT_EQ(chess_in_check, 0);
    EXPECT_EQ(chess_repetition_count, 1);
    EXPECT_EQ(chess_history_count, 1);
    EXPECT_EQ(chess_board[10], 1);  // a white pawn again
}

// Golden words and hashes of the start position.
TEST_F(ChessRules, StartWordsAndHashes) {
    ASSERT_EQ(chess_start(3, 2), 1);
    std::vector<int32_t> expected = {1,        1,       0,  -1, 0, 0, 1,        15,       -1,       -1, -1, 0, 0,
                                     0,        1,       10950385, 5229046, 14, 0, 0, 0, 33787663, 36603301, 42324643, 10};
    // The list holds the 25 used words; padding it to 64 makes the comparison require zeros in the
    // unused tail.
    expected.resize(64, 0);
    // Both seats must get identical words and hashes, so nothing in the start snapshot depends on
    // the viewer.
    for (int32_t viewer : {0, 1}) {
        ASSERT_EQ(chess_build_snapshot(viewer), 25);
        EXPECT_EQ(chess_snapshot_word_count, 25);
        EXPECT_EQ(words(), expected) << viewer;
        // The cast is needed because the constant is above the int32_t maximum, while the hash is
        // returned signed. The second argument changes the hash of the same words.
        EXPECT_EQ(chess_snapshot_hash(viewer, 0), static_cast<int32_t>(0xf70d3a90u));
        EXPECT_EQ(chess_snapshot_hash(viewer, 3), static_cast<int32_t>(0xc1c037cdu));
    }
    // The loop above left 25 words filled, so the zeros found here show that a refused viewer
    // clears the old snapshot.
    for (int32_t viewer : {2, -1}) {
        EXPECT_EQ(chess_build_snapshot(viewer), 0);
        EXPECT_EQ(chess_snapshot_word_count, 0);
        EXPECT_EQ(words(), std::vector<int32_t>(64, 0));  // the words were cleared
        EXPECT_EQ(chess_snapshot_hash(viewer, 0), 0);
    }
}

TEST_F(ChessRules, ResetClearsTheGame) {
    ASSERT_EQ(chess_start(3, 2), 1);
    // The move and the snapshot make the state differ from a fresh one: the double step sets an
    // en-passant square, the last move and a ply for the reset to undo.
    ASSERT_EQ(chess_apply_move(0, 12, 28), 0);
    chess_build_snapshot(0);
    chess_reset();
    EXPECT_EQ(chess_phase, 0);
    EXPECT_EQ(chess_current_seat, 0);
    EXPECT_EQ(chess_winner_seat, -1);
    EXPECT_EQ(chess_fullmove_number, 1);
    EXPECT_EQ(chess_ply_count, 0);
    EXPECT_EQ(chess_castling_rights, 0);
    EXPECT_EQ(chess_en_passant_square, -1);
    EXPECT_EQ(chess_last_from, -1);
    EXPECT_EQ(chess_last_to, -1);
    EXPECT_EQ(chess_repetition_count, 0);
    EXPECT_EQ(chess_history_count, 0);
    EXPECT_EQ(chess_snapshot_word_count, 0);
    EXPECT_EQ(words(), std::vector<int32_t>(64, 0));
    EXPECT_EQ(board(), std::vector<int32_t>(64, 0));
    EXPECT_EQ(std::vector<int32_t>(chess_backup_board, chess_backup_board + 64), std::vector<int32_t>(64, 0));
}

// The expected results are 0 for an accepted move, 7 for an illegal one, 9 for the wrong turn and
// 11 for a square or argument out of range.
struct CommandCase {
    const char *name;
    const char *fen;
    // arg packs the target square and the promotion as to + 64 * promotion. 56 + 64 = 120 gives
    // square 56 and promotion 1, a knight; 320 would be promotion 5, one past the last, so 319 is
    // the highest argument in range.
    int32_t seat, from, arg, expected;
};

// Each command on a fresh position; a refusal changes nothing.
TEST_F(ChessRules, CommandsOnSmallPositions) {
    // Castling is sent as the king's two-file move, 4 to 6 or 4 to 2; the rook is not named.
    const char *castle = "6k1/8/8/8/8/8/8/R3K2R w KQ";
    // King a5, pawns b5 and c5 and the rook on h5 share a rank. Taking on c6 (42) removes both
    // pawns from it at once, which opens the rook's line to the king.
    const char *passant = "8/8/8/KPp4r/8/8/8/7k w - c6";
    const char *promote = "7k/P7/8/8/8/8/8/K7 w";
    const CommandCase cases[] = {
        {"king-side castling", castle, 0, 4, 6, 0},
        {"queen-side castling", castle, 0, 4, 2, 0},
        {"a rook on e8 checks: no king-side castling", "4r1k1/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 6, 7},
        {"a rook on e8 checks: no queen-side castling", "4r1k1/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 2, 7},
        {"a rook on f8 guards the square passed over", "5rk1/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 6, 7},
        {"a rook on f8 leaves the queen side", "5rk1/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 2, 0},
        {"a rook on b8 guards only a square the rook crosses", "1r4k1/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 2, 0},
        {"a rook on g8 guards the landing square", "6rk/8/8/8/8/8/8/R3K2R w KQ", 0, 4, 6, 7},
        {"a knight on b1 blocks the queen side", "6k1/8/8/8/8/8/8/RN2K2R w KQ", 0, 4, 2, 7},
        {"a lost right", "6k1/8/8/8/8/8/8/R3K2R w K", 0, 4, 2, 7},
        {"the rook on the corner was taken", "6k1/8/8/8/8/8/8/4K2R w KQ", 0, 4, 2, 7},
        {"black castles king side", "r3k2r/8/8/8/8/8/8/4K3 b kq", 1, 60, 62, 0},
        {"en passant would expose the king along the rank", passant, 0, 33, 42, 7},
        {"en passant with the king elsewhere", "8/8/8/1Pp4r/8/8/8/K6k w - c6", 0, 33, 42, 0},
        {"no en-passant square", "8/8/8/1Pp4r/8/8/8/K6k w - -", 0, 33, 42, 7},
        {"a pawn onto the last rank without a promotion", promote, 0, 48, 56, 7},
        {"a pawn promoting to a knight", promote, 0, 48, 56 + 64, 0},
        {"a king move with a promotion", promote, 0, 0, 1 + 64 * 4, 7},
        {"a pawn step with a promotion", "7k/8/P7/8/8/8/8/K7 w", 0, 40, 48 + 64 * 4, 7},
        {"argument 320", promote, 0, 48, 320, 11},
        {"a negative argument", promote, 0, 48, -1, 11},
        {"from square 64", promote, 0, 64, 56 + 64, 11},
        {"from square -1", promote, 0, -1, 56 + 64, 11},
        {"the other seat", promote, 1, 48, 56 + 64, 9},
        {"the other seat, out of range too: the turn first", promote, 1, 64, 320, 9},
        {"an empty from square", promote, 0, 20, 28, 7},
        {"a piece of the other side", promote, 0, 63, 62, 7},
        {"a move to itself", promote, 0, 0, 0, 7},
        {"a knight jumps", "7k/8/8/8/8/8/P7/KN6 w", 0, 1, 18, 0},
        {"a bishop's clear path", "7k/8/8/8/8/8/1P6/KB6 w", 0, 1, 19, 0},
        {"a bishop blocked", "7k/8/8/8/8/8/2P5/KB6 w", 0, 1, 19, 7},
        {"a rook does not wrap round the board", "7k/8/8/8/8/8/8/K6R w", 0, 7, 8, 7},
        {"a pawn does not take straight ahead", "7k/8/8/8/8/4p3/4P3/K7 w", 0, 12, 20, 7},
        {"a double step over a piece", "7k/8/8/8/8/4p3/4P3/K7 w", 0, 12, 28, 7},
        {"a double step from the wrong rank", "7k/8/8/8/8/4P3/8/K7 w", 0, 20, 36, 7},
        {"the king is never captured", "7k/8/8/8/8/8/8/K6R w", 0, 7, 63, 7},
        {"a king steps into check", "8/8/8/8/8/1k6/7P/K7 w", 0, 0, 8, 7},
        {"a pinned piece", "7k/8/8/8/r1N1K3/8/8/8 w", 0, 26, 43, 7},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(chess_set_fen(c.fen));
        // Copied after the position is set, so a refused command is compared with exactly what it
        // was given.
        std::vector<int32_t> before = board();
        EXPECT_EQ(chess_apply_move(c.seat, c.from, c.arg), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(board(), before);
            EXPECT_EQ(chess_ply_count, 0);
        } else {
            EXPECT_EQ(chess_ply_count, 1);
            EXPECT_EQ(chess_last_from, c.from);
            // The remainder and quotient undo the packing. Negative arguments are refused, so they
            // do not reach this branch.
            EXPECT_EQ(chess_last_to, c.arg % 64);
            EXPECT_EQ(chess_last_promotion, c.arg / 64);
        }
    }
}

TEST_F(ChessRules, EndedAndUnstartedGamesRefuseFirst) {
    EXPECT_EQ(chess_apply_move(0, 12, 28), 7);  // not started
    ASSERT_EQ(chess_start(3, 2), 1);
    for (int32_t phase : {2, 3}) {
        chess_phase = phase;
        // Seat 1 is not to move and both numbers are out of range, so 9 or 11 would come back if
        // the phase were not tested first.
        EXPECT_EQ(chess_apply_move(1, 64, 320), 12);  // before the turn and the ranges
    }
}

// What accepted moves record: the pieces that move, the rights, the
// en-passant square, the clocks and the history.
TEST_F(ChessRules, AcceptedMovesRecordTheirEffects) {
    ASSERT_EQ(chess_start(3, 2), 1);
    ASSERT_EQ(chess_apply_move(0, 12, 28), 0);  // e4
    // The square passed over, halfway between 12 and 28.
    EXPECT_EQ(chess_en_passant_square, 20);
    // The number rises only after black's move, so it is still 1 here and 2 after Nf6.
    EXPECT_EQ(chess_fullmove_number, 1);
    EXPECT_EQ(chess_current_seat, 1);
    EXPECT_EQ(chess_halfmove_clock, 0);
    ASSERT_EQ(chess_apply_move(1, 62, 45), 0);  // Nf6
    EXPECT_EQ(chess_en_passant_square, -1);
    EXPECT_EQ(chess_fullmove_number, 2);
    EXPECT_EQ(chess_halfmove_clock, 1);
    EXPECT_EQ(chess_history_count, 2);  // e4 emptied it; then two positions

    // Castling brings the rook round and takes both of the side's rights.
    ASSERT_TRUE(chess_set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 20"));
    ASSERT_EQ(chess_apply_move(0, 4, 2), 0);
    EXPECT_EQ(chess_board[3], 4);
    EXPECT_EQ(chess_board[0], 0);
    EXPECT_EQ(chess_board[2], 6);
    // White's rights are bits 1 and 2, black's 4 and 8; from 15, castling leaves 12.
    EXPECT_EQ(chess_castling_rights, 4 | 8);
    EXPECT_EQ(chess_halfmove_clock, 8);
    EXPECT_EQ(chess_history_count, 1);  // the rights changed
    ASSERT_EQ(chess_apply_move(1, 60, 62), 0);
    EXPECT_EQ(chess_board[61], 10);
    EXPECT_EQ(chess_board[63], 0);
    EXPECT_EQ(chess_castling_rights, 0);

    // A rook taking a rook on its corner clears both corners' rights.
    ASSERT_TRUE(chess_set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 20"));
    ASSERT_EQ(chess_apply_move(0, 0, 56), 0);
    // Bit 2 goes with the rook leaving a1 and bit 8 with the rook taken on a8, so 15 becomes 5.
    EXPECT_EQ(chess_castling_rights, 1 | 4);
    EXPECT_EQ(chess_halfmove_clock, 0);

    // En passant takes the pawn behind the square.
    ASSERT_TRUE(chess_set_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 30"));
    ASSERT_EQ(chess_apply_move(0, 36, 43), 0);
    // The captured pawn stands one rank below the target: 43 - 8 = 35.
    EXPECT_EQ(chess_board[35], 0);
    EXPECT_EQ(chess_board[43], 1);
    EXPECT_EQ(chess_halfmove_clock, 0);

    // A black pawn promotes on rank 1.
    ASSERT_TRUE(chess_set_fen("4k3/8/8/8/8/8/p7/4K3 b"));
    ASSERT_EQ(chess_apply_move(1, 8, 0 + 64 * 3), 0);
    // Promotion 3 is a rook, stored as 4 for white and 4 + 6 = 10 for black.
    EXPECT_EQ(chess_board[0], 10);
    EXPECT_EQ(chess_last_promotion, 3);
}

TEST_F(ChessRules, PromotionMoveTest) {
    ASSERT_TRUE(chess_set_fen("4k3/P6p/8/8/8/8/p6P/4K1N1 w"));
    EXPECT_EQ(chess_is_promotion_move(48, 56), 1);
    EXPECT_EQ(chess_is_promotion_move(48, 63), 1);  // legality is not tested
    // White is to move here, so the answer depends on the pawn's colour and not on the turn.
    EXPECT_EQ(chess_is_promotion_move(8, 0), 1);    // black's last rank is 0
    EXPECT_EQ(chess_is_promotion_move(8, 56), 0);
    EXPECT_EQ(chess_is_promotion_move(15, 23), 0);
    EXPECT_EQ(chess_is_promotion_move(6, 63), 0);  // a knight
    EXPECT_EQ(chess_is_promotion_move(20, 60), 0);  // an empty square
    EXPECT_EQ(chess_is_promotion_move(48, 64), 0);
    EXPECT_EQ(chess_is_promotion_move(-1, 56), 0);
}

struct PerftCase {
    const char *name;
    const char *fen;
    // nodes[depth - 1] is the count for a depth, and the length of the list sets how deep the case
    // runs.
    std::vector<uint64_t> nodes;  // depth 1, 2, ...
};

// Perft counts; a line ends where the game ends (checkmate or any of the
// automatic draws). Deeper counts run in the chess benchmark.
TEST_F(ChessRules, PerftThroughTheMoveCommand) {
    // In the fifty-move case the clock starts at 99, so of 16 first moves only e3 and e4 reset it
    // and play on. Each allows 5 king moves, giving 10 at depth 2, and each of those positions has
    // 16 white moves, giving 160 at depth 3.
    const PerftCase cases[] = {
        {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281}},
        {"castling, en passant and pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
         {48, 2039, 97862}},
        {"rook and pawns", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238}},
        {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", {6, 264, 9467}},
        {"checks and promotions", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
        {"insufficient material ends lines", "8/8/8/8/8/2k5/3n4/K1B5 w - - 0 1", {4, 27, 218}},
        {"the fifty-move rule ends lines", "4k3/8/8/8/8/8/4P3/4K2R w K - 99 80", {16, 10, 160}},
    };
    for (const PerftCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t depth = 1; depth <= c.nodes.size(); ++depth) {
            ASSERT_TRUE(chess_set_fen(c.fen));
            EXPECT_EQ(chess_test::chess_perft(static_cast<int32_t>(depth)), c.nodes[depth - 1]) << "depth " << depth;
        }
    }
}

// From one position every white move ends the game: mate beats the
// hundredth quiet ply, and so does stalemate; the rest draw by the
// fifty-move rule.
TEST_F(ChessRules, EveryEndOfTheHundredthPly) {
    ASSERT_TRUE(chess_set_fen("7k/5Q2/6K1/8/8/8/8/8 w - - 99 80"));
    chess_test::ChessSaved saved;
    chess_test::chess_save(saved);
    int32_t mates = 0, stalemates = 0, fifty = 0, other = 0;
    // The list is built once, before the first move is played, so playing and restoring inside the
    // loop does not alter it.
    for (const chess_test::ChessMove &move : chess_test::chess_legal_moves()) {
        ASSERT_EQ(chess_apply_move(0, move.from, move.arg), 0);
        if (chess_phase == 2 && chess_winner_seat == 0 && chess_draw_reason == 0 && chess_in_check == 1) {
            mates += 1;
        } else if (chess_phase == 3 && chess_draw_reason == 4) {
            stalemates += 1;
        } else if (chess_phase == 3 && chess_draw_reason == 2) {
            fifty += 1;
        } else {
            other += 1;
        }
        // Every move here ends the game, so without the restore the next one would be refused with
        // 12.
        chess_test::chess_restore(saved);
    }
    // The three counts add up to the position's 26 legal moves, 21 by the queen and 5 by the king.
    // The mates are Qe8, Qf8, Qg7 and Qh7; Qg8 is no mate because the king can take the queen.
    EXPECT_EQ(mates, 4);
    EXPECT_EQ(stalemates, 10);
    EXPECT_EQ(fifty, 12);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace guest_test
