// Tic-tac-toe's rules and snapshot: the place command's checks in their
// order, the line move the practice bot plays, and the words and hashes a
// fresh game is sent with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

class TicTacToeRules : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ttt_reset();
    }
    // Places marks by alternating seats from seat 0, each expected to pass.
    static void play(const std::vector<int32_t> &cells) {
        for (int32_t cell : cells) ASSERT_EQ(ttt_apply_place(tic_tac_toe::current_seat, cell), 0) << cell;
    }
    static void set_board(const char *nine) {
        for (int i = 0; i < 9; ++i) tic_tac_toe::board[i] = nine[i] - '0';
    }
};

struct PlaceCase {
    const char *name;
    std::vector<int32_t> before;  // moves played first
    int32_t seat, cell, expected;
};

TEST_F(TicTacToeRules, PlaceChecksInOrder) {
    const PlaceCase cases[] = {
        {"seat 1 placing first is not its turn", {}, 1, 4, 9},
        {"seat 2 is no seat of this game", {}, 2, 4, 7},
        {"seat -1 is no seat either", {}, -1, 4, 7},
        {"a bad seat is refused before the turn", {}, 2, 99, 7},
        {"cell 9 on the seat's turn", {}, 0, 9, 11},
        {"cell -1 on the seat's turn", {}, 0, -1, 11},
        {"cell 9 off the seat's turn is the turn first", {}, 1, 9, 9},
        {"an occupied cell", {4}, 1, 4, 10},
        {"after a win, even an empty cell", {0, 3, 1, 4, 2}, 1, 8, 12},
        {"after a win, not the mover's turn either", {0, 3, 1, 4, 2}, 0, 8, 12},
        {"after a draw", {0, 1, 2, 4, 3, 5, 7, 6, 8}, 1, 0, 12},
        {"a legal first move", {}, 0, 8, 0},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        ttt_reset();
        play(c.before);
        std::vector<int32_t> board(tic_tac_toe::board, tic_tac_toe::board + 9);
        int32_t count = tic_tac_toe::move_count, turn = tic_tac_toe::current_seat;
        EXPECT_EQ(ttt_apply_place(c.seat, c.cell), c.expected);
        if (c.expected != 0) {  // a refusal changes nothing
            EXPECT_EQ(std::vector<int32_t>(tic_tac_toe::board, tic_tac_toe::board + 9), board);
            EXPECT_EQ(tic_tac_toe::move_count, count);
            EXPECT_EQ(tic_tac_toe::current_seat, turn);
        }
    }
}

TEST_F(TicTacToeRules, TurnsAlternateAndAWinKeepsTheMover) {
    play({4, 0});
    EXPECT_EQ(tic_tac_toe::board[4], 1);
    EXPECT_EQ(tic_tac_toe::board[0], 2);
    EXPECT_EQ(tic_tac_toe::current_seat, 0);
    EXPECT_EQ(tic_tac_toe::move_count, 2);
    play({1, 3, 7});  // seat 0 takes the middle column
    EXPECT_EQ(tic_tac_toe::phase, 2);
    EXPECT_EQ(tic_tac_toe::winner_seat, 0);
    EXPECT_EQ(tic_tac_toe::current_seat, 0);
}

TEST_F(TicTacToeRules, TheNinthMarkWinsWhenItCompletesALine) {
    // X O X / X O O / O X _ : seat 0's ninth mark at 8 makes no line...
    play({0, 1, 2, 4, 3, 5, 7, 6});
    EXPECT_EQ(tic_tac_toe::phase, 1);
    play({8});
    EXPECT_EQ(tic_tac_toe::phase, 3);
    EXPECT_EQ(tic_tac_toe::winner_seat, -1);
    EXPECT_EQ(tic_tac_toe::current_seat, 0);
    // ...while here the ninth mark at 8 completes the diagonal 0-4-8.
    ttt_reset();
    play({0, 1, 4, 2, 5, 3, 6, 7, 8});
    EXPECT_EQ(tic_tac_toe::move_count, 9);
    EXPECT_EQ(tic_tac_toe::phase, 2);
    EXPECT_EQ(tic_tac_toe::winner_seat, 0);
}

TEST_F(TicTacToeRules, LineHelpers) {
    set_board("120000000");
    EXPECT_EQ(ttt_cell_value(-1), -1);
    EXPECT_EQ(ttt_cell_value(9), -1);
    EXPECT_EQ(ttt_cell_value(1), 2);
    EXPECT_EQ(ttt_cell_with_trial(2, 2, 1), 1);
    EXPECT_EQ(ttt_cell_with_trial(1, 2, 1), 2);
    set_board("110000000");
    EXPECT_EQ(ttt_line_candidate(0, 1, 2, 1), 2);
    EXPECT_EQ(ttt_line_candidate(2, 1, 0, 1), 2);
    EXPECT_EQ(ttt_line_candidate(0, 1, 2, 2), -1);
    EXPECT_EQ(ttt_has_line(1), 0);
    set_board("000000222");
    EXPECT_EQ(ttt_has_line(2), 1);
    EXPECT_EQ(ttt_has_line(1), 0);
}

struct LineMoveCase {
    const char *board;
    int32_t seat, expected;
};

TEST_F(TicTacToeRules, FindLineMove) {
    const LineMoveCase cases[] = {
        {"110220000", 0, 2},   // its own win before the block
        {"000220000", 0, 5},   // the block
        {"110220000", 1, 5},   // seat 1 wins first too
        {"000000000", 0, 4},   // the centre
        {"000010000", 1, 0},   // then the first free corner
        {"120010000", 1, 8},   // blocks the diagonal 0-4-8
        {"121212000", 0, 8},   // two wins open: the first line found, 0-4-8
        {"121211212", 0, -1},  // a full board
        {"101010200", 1, 1},   // two threats: the first line found, 0-1-2
    };
    for (const LineMoveCase &c : cases) {
        set_board(c.board);
        EXPECT_EQ(ttt_find_line_move(c.seat), c.expected) << c.board << " seat " << c.seat;
    }
}

TEST_F(TicTacToeRules, FreshSnapshotAndHashes) {
    session::revision = 0;
    EXPECT_EQ(ttt_build_snapshot(), 14);
    const std::vector<int32_t> fresh = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(ttt_snapshot_words, ttt_snapshot_words + 14), fresh);
    EXPECT_EQ(ttt_snapshot_word_count, 14);

    // The state hash of a fresh game, as computed outside the program.
    EXPECT_EQ(ttt_state_hash(), static_cast<int32_t>(0xed9208f8u));
    session::revision = 1;  // the revision is part of the state hash
    EXPECT_NE(ttt_state_hash(), static_cast<int32_t>(0xed9208f8u));

    struct StatusCase {
        std::vector<int32_t> moves;
        std::vector<int32_t> tail;  // words 10..13
    };
    const StatusCase statuses[] = {
        {{4, 0, 8}, {1, -1, 3, 0}},
        {{0, 3, 1, 4, 2}, {0, 0, 5, 1}},
        {{0, 1, 2, 4, 3, 5, 7, 6, 8}, {0, -1, 9, 2}},
    };
    for (const StatusCase &c : statuses) {
        ttt_reset();
        play(c.moves);
        ttt_build_snapshot();
        EXPECT_EQ(std::vector<int32_t>(ttt_snapshot_words + 10, ttt_snapshot_words + 14), c.tail);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(ttt_snapshot_words[1 + i], tic_tac_toe::board[i]);
    }
    EXPECT_EQ(ttt_snapshot_for_seat(8), 0);
    EXPECT_EQ(ttt_snapshot_for_seat(-1), 0);
    EXPECT_EQ(ttt_snapshot_for_seat(7), 14);
}

}  // namespace
}  // namespace guest_test
