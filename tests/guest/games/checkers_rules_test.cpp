// Checkers' rules and snapshot: the move command's checks in their order,
// capture, crowning, continuation, the end test and the draw counter on
// small positions, the legality queries, and the words and hashes of a
// fresh game (golden values computed outside the program).
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

// Drives the checkers rules through their global state and checks the return codes and the globals
// left behind. A test either deals a full game with checkers_start or has set_position place a few
// pieces, then calls the move, query or snapshot functions. Table-driven tests set the position up
// again for every row, because nothing else separates one row from the next. The positions rely on
// four squares to a row, numbered from the top: side 0 has men 1 and kings 2 and steps its men
// towards lower numbers, while side 1 has men 3 and kings 4 and steps them towards higher ones.
struct Piece {
    int32_t square, code;
};

// A game in play with only these pieces on the board.
void set_position(const std::vector<Piece> &pieces, int32_t to_move, int32_t draw_halfmoves = 0) {
    checkers_reset();
    checkers_phase = 1;
    checkers_current_seat = to_move;
    checkers_draw_halfmoves = draw_halfmoves;
    for (const Piece &piece : pieces) {
        checkers_board[piece.square] = piece.code;
        checkers_piece_counts[checkers_piece_side(piece.code)] += 1;
    }
}

// Returns a copy, so a board taken before a move can still be compared after it.
std::vector<int32_t> board(void) {
    return std::vector<int32_t>(checkers_board, checkers_board + kCheckersSquares);
}

class CheckersRules : public GuestCoreTest {};

TEST_F(CheckersRules, SquareGeometryRoundTrips) {
    EXPECT_EQ(checkers_square_column(0), 1);  // row 0 starts on the second column
    EXPECT_EQ(checkers_square_column(4), 0);
    EXPECT_EQ(checkers_square_column(31), 6);
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        // Four squares to a row, shifted one column on even rows: square 4 is row 1, column 0, and
        // square 31 is row 7, column 6.
        EXPECT_EQ(checkers_square_at(checkers_square_row(square), checkers_square_column(square)), square);
    }
    EXPECT_EQ(checkers_square_at(0, 0), -1);  // a light square
    EXPECT_EQ(checkers_square_at(-1, 1), -1);
    EXPECT_EQ(checkers_square_at(8, 1), -1);
    EXPECT_EQ(checkers_square_at(1, 8), -1);
}

TEST_F(CheckersRules, StartTakesExactlySeatsZeroAndOne) {
    // Only the pair 3, 2 is accepted below. The pair 5, 2 has the right second value but still
    // fails, and 3, 3 and 3, 1 have the right first value and fail too, so both arguments are
    // checked.
    const int32_t refused[][2] = {{7, 3}, {3, 3}, {5, 2}, {1, 1}, {3, 1}};
    for (const auto &args : refused) {
        EXPECT_EQ(checkers_start(args[0], args[1]), 0) << args[0] << " " << args[1];
        // Relies on the identity being 0 when the test begins; a start that reset before checking
        // its arguments would already have raised it.
        EXPECT_EQ(checkers_reset_identity, 0);  // nothing changed, not even a reset
        EXPECT_EQ(checkers_phase, 0);
    }
    ASSERT_EQ(checkers_start(3, 2), 1);
    EXPECT_EQ(checkers_reset_identity, 1);
    EXPECT_EQ(checkers_phase, 1);
}

// Golden words and hashes of a fresh game (reset identity 1) and after the
// first move.
TEST_F(CheckersRules, FreshGameWordsAndHashes) {
    ASSERT_EQ(checkers_start(3, 2), 1);
    // The 48 words are 8 of game state ending in the two piece counts, then the 32 squares from
    // word 8 (side 1's twelve men, eight empty, side 0's twelve men), then 8 for the last event
    // from word 40.
    std::vector<int32_t> expected = {1, 1, 0, -1, -1, 0, 12, 12};
    expected.insert(expected.end(), 12, 3);
    expected.insert(expected.end(), 8, 0);
    expected.insert(expected.end(), 12, 1);
    expected.insert(expected.end(), {0, 1, -1, -1, -1, 0, 0, 0});
    ASSERT_EQ(checkers_build_snapshot(0), 48);
    EXPECT_EQ(std::vector<int32_t>(checkers_snapshot_words, checkers_snapshot_words + 48), expected);
    EXPECT_EQ(checkers_snapshot_word_count, 48);
    ASSERT_EQ(checkers_build_snapshot(1), 48);
    EXPECT_EQ(std::vector<int32_t>(checkers_snapshot_words, checkers_snapshot_words + 48), expected);
    // The buffer is longer than the snapshot, and the tail has to stay zero.
    for (int32_t i = 48; i < 64; ++i) EXPECT_EQ(checkers_snapshot_words[i], 0) << i;

    EXPECT_EQ(checkers_snapshot_hash(0, 0), static_cast<int32_t>(0x3127655du));
    // Both seats get identical words, yet the hashes differ, so the seat itself enters the hash,
    // as does the second argument.
    EXPECT_EQ(checkers_snapshot_hash(1, 0), static_cast<int32_t>(0xfad4a03cu));
    EXPECT_EQ(checkers_snapshot_hash(0, 4), static_cast<int32_t>(0x44d8e6d1u));
    EXPECT_EQ(checkers_snapshot_hash(1, 4), static_cast<int32_t>(0x0e8621b0u));

    // A seat other than 0 or 1 gets no snapshot, and the previous one must not linger in the
    // buffer.
    EXPECT_EQ(checkers_build_snapshot(2), 0);
    EXPECT_EQ(checkers_snapshot_word_count, 0);
    EXPECT_EQ(checkers_snapshot_words[1], 0);  // the words were cleared
    EXPECT_EQ(checkers_snapshot_hash(2, 0), 0);
    EXPECT_EQ(checkers_snapshot_hash(-1, 0), 0);

    ASSERT_EQ(checkers_apply_move(0, 20, 16), 0);
    ASSERT_EQ(checkers_build_snapshot(1), 48);
    // The event words now hold the move 20 to 16, -1 for no capture, the man's code before and
    // after, and the packed state 99, which is 33 for seat 1 plus 66 for phase 1.
    EXPECT_EQ(std::vector<int32_t>(checkers_snapshot_words + 40, checkers_snapshot_words + 48),
              (std::vector<int32_t>{1, 1, 20, 16, -1, 1, 1, 99}));
    EXPECT_EQ(checkers_snapshot_hash(0, 5), static_cast<int32_t>(0x20833634u));
    EXPECT_EQ(checkers_snapshot_hash(1, 5), static_cast<int32_t>(0xea307113u));
}

TEST_F(CheckersRules, ResetClearsTheGameAndCountsIdentities) {
    ASSERT_EQ(checkers_start(3, 2), 1);
    ASSERT_EQ(checkers_apply_move(0, 20, 16), 0);
    // Fills the snapshot buffer so that the reset has something to clear.
    checkers_build_snapshot(0);
    checkers_reset();
    // The identity is the one value that a reset raises instead of clearing: the start made it 1,
    // this reset makes it 2.
    EXPECT_EQ(checkers_reset_identity, 2);
    EXPECT_EQ(checkers_phase, 0);
    EXPECT_EQ(checkers_winner_seat, -1);
    EXPECT_EQ(checkers_forced_piece, -1);
    EXPECT_EQ(checkers_event_sequence, 0);
    EXPECT_EQ(checkers_event_from, -1);
    EXPECT_EQ(checkers_event_to, -1);
    EXPECT_EQ(checkers_event_captured, -1);
    EXPECT_EQ(checkers_event_post, 0);
    EXPECT_EQ(checkers_piece_counts[0] + checkers_piece_counts[1], 0);
    EXPECT_EQ(board(), std::vector<int32_t>(32, 0));
    EXPECT_EQ(checkers_snapshot_word_count, 0);
    EXPECT_EQ(checkers_snapshot_words[0], 0);
}

struct RefusalCase {
    const char *name;
    int32_t phase, seat, from, to, expected;
};

// From the start position, seat 0 to move. A refusal changes nothing.
TEST_F(CheckersRules, RefusalsInTheirOrder) {
    // Several rows break two rules at once, and the code returned shows which check runs first: a
    // finished game (12) before the turn (9), the turn before the square range (11). What remains,
    // such as a wrong piece, shape or target, gives 7.
    const RefusalCase cases[] = {
        {"not started, even with a legal move", 0, 0, 20, 16, 7},
        {"won, even out of turn", 2, 1, 9, 13, 12},
        {"drawn", 3, 0, 20, 16, 12},
        {"out of turn", 1, 1, 9, 13, 9},
        {"square 32 on the seat's turn", 1, 0, 20, 32, 11},
        {"square -1 on the seat's turn", 1, 0, -1, 16, 11},
        {"square 32 off the seat's turn: the turn first", 1, 1, 32, 16, 9},
        {"square -1 off the seat's turn", 1, 1, 9, -1, 9},
        {"an empty from square", 1, 0, 16, 12, 7},
        {"the other side's piece", 1, 0, 9, 13, 7},
        {"a man stepping sideways", 1, 0, 20, 21, 7},
        {"a man stepping two rows without a capture", 1, 0, 21, 13, 7},
        {"onto an occupied square", 1, 0, 24, 20, 7},
        {"a move to itself", 1, 0, 20, 20, 7},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(checkers_start(3, 2), 1);
        // Set after the start, which would otherwise put the phase back to 1. Starting again for
        // each row also brings the event sequence back to 0 and the turn to seat 0.
        checkers_phase = c.phase;
        std::vector<int32_t> before = board();
        EXPECT_EQ(checkers_apply_move(c.seat, c.from, c.to), c.expected);
        EXPECT_EQ(board(), before);
        EXPECT_EQ(checkers_event_sequence, 0);
        EXPECT_EQ(checkers_current_seat, 0);
    }
}

struct Step {
    // A result of 0 means the move was made; anything else is a refusal code, and the position
    // must stand as it was.
    int32_t seat, from, to, result;
    int32_t forced_after;  // the forced piece once the move was tried
};

// The last step has to be an accepted move, since the closing checks compare the event and the
// board with its from and to squares.
struct PlayCase {
    const char *name;
    std::vector<Piece> pieces;
    int32_t to_move, draw_halfmoves;
    std::vector<Step> steps;
    // Then:
    int32_t phase, current, winner, post, captured, piece_after;
};

TEST_F(CheckersRules, MovesOnSmallPositions) {
    // In the crowning row the new king on 1 could jump 5 and land on 8, but the turn passes. In
    // the mid-chain row the king on 30 could still jump 26, but the men on 26 and 27 are blocked
    // by the kings on 30 and 31, so the game ends with seat 0 still current.
    const PlayCase cases[] = {
        {"a step while another piece can jump is refused; the jump is taken",
         {{22, 1}, {29, 1}, {17, 3}, {0, 3}}, 0, 0,
         {{0, 29, 24, 7, -1}, {0, 22, 13, 0, -1}},
         1, 1, -1, 99, 17 + 32 * 3, 1},
        {"a jump that can go on keeps the seat and only the forced piece moves",
         {{30, 1}, {28, 1}, {25, 3}, {17, 3}, {3, 3}}, 0, 0,
         {{0, 30, 21, 0, 21}, {1, 3, 7, 9, 21}, {0, 28, 24, 7, 21}, {0, 21, 14, 0, -1}},
         1, 1, -1, 99, 17 + 32 * 3, 1},
        {"another piece's jump is refused while one piece is forced",
         {{30, 1}, {23, 1}, {25, 3}, {17, 3}, {18, 3}, {3, 3}}, 0, 0,
         {{0, 30, 21, 0, 21}, {0, 23, 14, 7, 21}, {0, 21, 14, 0, -1}},
         1, 1, -1, 99, 17 + 32 * 3, 1},
        {"a man crowned by a jump ends the turn though the king could jump on",
         {{10, 1}, {6, 3}, {5, 3}, {31, 3}}, 0, 0,
         {{0, 10, 1, 0, -1}},
         1, 1, -1, 99, 6 + 32 * 3, 2},
        {"a jump that leaves the other side without a move wins mid-chain",
         {{20, 2}, {21, 2}, {31, 2}, {25, 3}, {26, 3}, {27, 3}}, 0, 0,
         {{0, 21, 30, 0, -1}},
         2, 0, 0, 396, 25 + 32 * 3, 2},
        {"taking the last piece wins", {{13, 4}, {17, 1}}, 1, 5,
         {{1, 13, 22, 0, -1}},
         2, 0, 1, 2 * 66 + 2 * 264, 17 + 32 * 1, 4},
        {"the 80th quiet move draws", {{22, 1}, {9, 3}}, 0, 79,
         {{0, 22, 18, 0, -1}},
         3, 1, -1, 231, -1, 1},
        {"the 80th quiet move that leaves no move wins instead", {{26, 2}, {27, 3}}, 0, 79,
         {{0, 26, 31, 0, -1}},
         2, 1, 0, 33 + 2 * 66 + 264, -1, 2},
        {"a crowning step resets the draw counter", {{5, 1}, {20, 3}}, 0, 79,
         {{0, 5, 1, 0, -1}},
         1, 1, -1, 99, -1, 2},
        {"a king jumps backwards", {{18, 4}, {14, 1}, {31, 1}}, 1, 0,
         {{1, 18, 9, 0, -1}},
         1, 0, -1, 66, 14 + 32 * 1, 4},
    };
    for (const PlayCase &c : cases) {
        SCOPED_TRACE(c.name);
        set_position(c.pieces, c.to_move, c.draw_halfmoves);
        int32_t applied = 0;
        for (const Step &step : c.steps) {
            EXPECT_EQ(checkers_apply_move(step.seat, step.from, step.to), step.result) << step.from << "->" << step.to;
            EXPECT_EQ(checkers_forced_piece, step.forced_after) << step.from << "->" << step.to;
            applied += step.result == 0 ? 1 : 0;
        }
        const Step &last = c.steps.back();
        EXPECT_EQ(checkers_phase, c.phase);
        EXPECT_EQ(checkers_current_seat, c.current);
        EXPECT_EQ(checkers_winner_seat, c.winner);
        // The packed state is (forced piece + 1) + 33 * seat + 66 * phase + 264 * (winner + 1).
        // For example 396 = 2 * 66 + 264: no forced piece, seat 0, phase 2, winner 0.
        EXPECT_EQ(checkers_event_post, c.post);
        // A capture is packed as square + 32 * piece code, so 17 + 32 * 3 is a side 1 man taken on
        // 17; -1 means none.
        EXPECT_EQ(checkers_event_captured, c.captured);
        EXPECT_EQ(checkers_event_piece_after, c.piece_after);
        EXPECT_EQ(checkers_board[last.to], c.piece_after);
        EXPECT_EQ(checkers_board[last.from], 0);
        if (c.captured >= 0) {
            EXPECT_EQ(checkers_board[c.captured % 32], 0);
        }
        // Refused steps must not advance the sequence, so it equals the number of accepted ones.
        EXPECT_EQ(checkers_event_sequence, applied);
        EXPECT_EQ(checkers_event_from, last.from);
        EXPECT_EQ(checkers_event_to, last.to);
        // The packed state reads back as the fields stand.
        EXPECT_EQ(c.post % 33 - 1, checkers_forced_piece);
        EXPECT_EQ((c.post / 33) % 2, checkers_current_seat);
        EXPECT_EQ((c.post / 66) % 4, checkers_phase);
        EXPECT_EQ(c.post / 264 - 1, checkers_winner_seat);
    }
}

TEST_F(CheckersRules, AJumpResetsTheDrawCounterAndMenStepsCountOn) {
    set_position({{22, 1}, {28, 1}, {17, 3}, {0, 3}}, 0, 30);
    ASSERT_EQ(checkers_apply_move(0, 22, 13), 0);
    EXPECT_EQ(checkers_draw_halfmoves, 0);
    EXPECT_EQ(checkers_piece_counts[1], 1);
    EXPECT_EQ(checkers_piece_counts[0], 2);
    EXPECT_EQ(checkers_event_piece_before, 1);
    ASSERT_EQ(checkers_apply_move(1, 0, 4), 0);
    ASSERT_EQ(checkers_apply_move(0, 28, 24), 0);
    // The jump brought the counter from 30 to 0, and the two quiet steps by men, one from each
    // side, each added one.
    EXPECT_EQ(checkers_draw_halfmoves, 2);
    EXPECT_EQ(checkers_event_captured, -1);
}

struct QueryCase {
    const char *name;
    std::vector<Piece> pieces;
    bool jump;  // else a step
    int32_t from, to, side, expected;
};

TEST_F(CheckersRules, LegalityQueries) {
    // The last row adds 9 to the square, just as the real jump from 13 to 22 does, but runs from
    // column 7 to column 0, so the number alone cannot decide it.
    const QueryCase cases[] = {
        {"a man of side 0 steps up", {{22, 1}}, false, 22, 17, 0, 1},
        {"but not down", {{22, 1}}, false, 22, 26, 0, 0},
        {"a king of side 0 steps down", {{22, 2}}, false, 22, 26, 0, 1},
        {"a man of side 1 steps down", {{9, 3}}, false, 9, 13, 1, 1},
        {"but not up", {{9, 3}}, false, 9, 5, 1, 0},
        {"not the asking side's piece", {{9, 3}}, false, 9, 13, 0, 0},
        {"off the board", {{9, 3}}, false, 9, 32, 1, 0},
        {"a man jumps forward over the other side", {{22, 1}, {17, 3}}, true, 22, 13, 0, 1},
        {"not over its own side", {{22, 1}, {17, 1}}, true, 22, 13, 0, 0},
        {"not over nothing", {{22, 1}}, true, 22, 13, 0, 0},
        {"a man does not jump backwards", {{13, 1}, {17, 3}}, true, 13, 22, 0, 0},
        {"a king jumps backwards", {{13, 2}, {17, 3}}, true, 13, 22, 0, 1},
        {"a jump lands on an empty square only", {{22, 1}, {17, 3}, {13, 3}}, true, 22, 13, 0, 0},
        {"a jump does not wrap round the board's edge", {{11, 3}, {15, 1}}, true, 11, 20, 1, 0},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        set_position(c.pieces, 0);
        int32_t got = c.jump ? checkers_is_legal_jump(c.from, c.to, c.side) : checkers_is_legal_step(c.from, c.to, c.side);
        EXPECT_EQ(got, c.expected);
    }
    set_position({{22, 1}, {17, 3}, {31, 3}}, 0);
    EXPECT_EQ(checkers_piece_has_jump(22, 0), 1);
    EXPECT_EQ(checkers_piece_has_jump(17, 0), 0);  // not side 0's piece
    EXPECT_EQ(checkers_player_has_jump(1), 1);  // 17 can take 22 as well
    set_position({{22, 1}, {9, 3}}, 0);
    EXPECT_EQ(checkers_player_has_jump(1), 0);
    EXPECT_EQ(checkers_player_has_move(1), 1);  // 9 can step
    // Square 31 is on row 7, and a side 1 man could only go further down.
    set_position({{31, 3}, {22, 1}}, 1);
    EXPECT_EQ(checkers_player_has_move(1), 0);  // a man on the last row is stuck
}

}  // namespace
}  // namespace guest_test
