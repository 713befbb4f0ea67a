// Tic-tac-toe's presentation timeline, tick by tick: which states it takes,
// when a mark grows in, when the winning line lights, the board clear before
// a new round, and the host's pending mark with its answer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/seat_submit.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using namespace board_games;

class TicTacToePresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ttt_present_reset();
    }
    // Stages a board of nine digits and offers it at the revision.
    static int32_t offer(const char *nine, int32_t revision, int32_t phase = 0, int32_t reduced = 0) {
        for (int32_t row = 0; row < 3; ++row) {
            ttt_present_stage_row(row, nine[3 * row] - '0', nine[3 * row + 1] - '0', nine[3 * row + 2] - '0');
        }
        return ttt_present_accept(revision, 1000 + revision, phase, 0, phase == 1 ? 0 : -1, reduced);
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) ttt_present_tick();
    }
    static std::vector<int32_t> shown() {
        return std::vector<int32_t>(ttt_present_board, ttt_present_board + 9);
    }
    // Ticks until the winning line lights; the count, or -1 within 100.
    static int ticks_until_line_lit() {
        for (int n = 0; n < 100; ++n) {
            if (ttt_present_win_visible != 0) return n;
            ttt_present_tick();
        }
        return -1;
    }
};

TEST_F(TicTacToePresent, ARevisionIsTakenOnce) {
    EXPECT_EQ(offer("100000000", 3), 1);
    EXPECT_EQ(offer("120000000", 3), 0);  // the same revision changes nothing
    EXPECT_EQ(offer("120000000", 2), 0);
    EXPECT_EQ(shown(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ttt_present_last_revision, 3);
    EXPECT_EQ(ttt_present_last_hash, 1003);
    // A reset forgets the revision, so a new session's low revisions count.
    ttt_present_reset();
    EXPECT_EQ(offer("000000000", 1), 1);
    EXPECT_EQ(shown(), std::vector<int32_t>(9, 0));
}

TEST_F(TicTacToePresent, OneNewMarkGrowsInAStateJumpDoesNot) {
    offer("000010000", 1);
    EXPECT_EQ(ttt_present_active_cell, 4);
    EXPECT_EQ(ttt_present_active_mark, 1);
    const int32_t stages[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};  // ticks 1..18
    for (int32_t expected : stages) {
        EXPECT_EQ(ttt_mark_stage(), expected) << ttt_present_mark_ticks;
        ttt_present_tick();
    }
    EXPECT_EQ(ttt_mark_stage(), 3);
    EXPECT_EQ(ttt_present_active_cell, -1);

    offer("200110000", 2);  // two cells at once: shown at full size
    EXPECT_EQ(ttt_present_active_cell, -1);
    EXPECT_EQ(ttt_mark_stage(), 3);
    EXPECT_EQ(shown(), (std::vector<int32_t>{2, 0, 0, 1, 1, 0, 0, 0, 0}));
}

TEST_F(TicTacToePresent, TheWinningLineLightsOnceTheMarkSettles) {
    struct Case {
        int32_t reduced, grow, win;
    };
    for (Case c : {Case{0, 18, 16}, Case{1, 4, 4}}) {
        SCOPED_TRACE(c.reduced);
        ttt_present_reset();
        offer("110220000", 1, 0, c.reduced);
        offer("111220000", 2, 1, c.reduced);
        EXPECT_EQ(ttt_present_win_visible, 0);
        EXPECT_EQ(ttt_present_mark_duration, c.grow);
        EXPECT_EQ(ticks_until_line_lit(), c.grow);
        EXPECT_EQ(ttt_present_result_visible, 0);
        ticks(c.win);
        EXPECT_EQ(ttt_present_result_visible, 1);
    }
    // A state that arrives already won, with nothing growing, lights at once.
    ttt_present_reset();
    offer("111220000", 5, 1);
    EXPECT_EQ(ttt_present_win_visible, 1);
}

TEST_F(TicTacToePresent, AFinishedBoardClearsBeforeANewRound) {
    offer("111220000", 1, 1);
    ticks(40);
    EXPECT_EQ(offer("000000000", 2), 1);
    // The old board stays, faded by the renderer, until the clear has run.
    EXPECT_EQ(shown(), (std::vector<int32_t>{1, 1, 1, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(ttt_present_win_visible, 0);
    EXPECT_EQ(ttt_present_clear_ticks, 1);
    ticks(13);
    EXPECT_EQ(ttt_present_board[0], 1);
    EXPECT_EQ(ttt_present_reentry_ticks, 0);
    ticks(1);  // the 14th tick ends the clear
    EXPECT_EQ(shown(), std::vector<int32_t>(9, 0));
    EXPECT_EQ(ttt_present_clear_ticks, 0);
    EXPECT_EQ(ttt_present_reentry_ticks, 1);  // "New round!" from here
    ticks(10);
    EXPECT_EQ(ttt_present_reentry_ticks, 0);

    // With reduced motion: 3 and 3.
    offer("111220000", 3, 1, 1);
    offer("000000000", 4, 0, 1);
    ticks(3);
    EXPECT_EQ(ttt_present_reentry_ticks, 1);
    ticks(3);
    EXPECT_EQ(ttt_present_reentry_ticks, 0);
}

TEST_F(TicTacToePresent, PendingMarkAndItsAnswer) {
    EXPECT_EQ(ttt_present_set_pending(9, 1), 0);
    EXPECT_EQ(ttt_present_set_pending(2, 1), 1);
    EXPECT_EQ(ttt_present_set_pending(5, 1), 0);  // one pending cell at a time
    ticks(200);
    EXPECT_EQ(ttt_present_pending_ticks, 120);
    EXPECT_EQ(ttt_present_ack_sequence(1, 0), 1);  // accepted: pending until its mark arrives
    EXPECT_EQ(ttt_present_pending_cell, 2);
    EXPECT_EQ(ttt_present_ack_sequence(1, 1), 0);  // answered already
    offer("001000000", 1);
    EXPECT_EQ(ttt_present_pending_cell, -1);
    EXPECT_EQ(ttt_present_pending_sequence, -1);
    EXPECT_EQ(ttt_present_active_cell, 2);
}

TEST_F(TicTacToePresent, ARefusalShowsTheRejectionRing) {
    struct Case {
        int32_t reduced, length;
    };
    for (Case c : {Case{0, 18}, Case{1, 6}}) {
        ttt_present_reset();
        offer("000000000", 1, 0, c.reduced);
        ttt_present_set_pending(4, 7);
        EXPECT_EQ(ttt_present_ack_sequence(6, 1), 1);  // another sequence's refusal
        EXPECT_EQ(ttt_present_pending_cell, 4);
        EXPECT_EQ(ttt_present_ack_sequence(7, 1), 1);
        EXPECT_EQ(ttt_present_pending_cell, -1);
        EXPECT_EQ(ttt_present_rejection_cell, 4);
        ticks(c.length - 1);
        EXPECT_EQ(ttt_present_rejection_cell, 4) << c.reduced;
        ticks(1);
        EXPECT_EQ(ttt_present_rejection_cell, -1) << c.reduced;
    }
    // A new pending cell clears a showing ring.
    ttt_present_set_pending(4, 8);
    ttt_present_ack_sequence(8, 1);
    ttt_present_set_pending(3, 9);
    EXPECT_EQ(ttt_present_rejection_cell, -1);
}

// The host's press and release through the application's input and the
// real session.
class TicTacToeHostTap : public TicTacToePresent {
protected:
    void SetUp() override {
        TicTacToePresent::SetUp();
        open_test_room(2);  // the host's mark goes through the real session
        app::lobby = 2;
        selected_game = 1;
        ttt_reset();
        session::seats::last_processed_sequence[0] = 4;
    }
    // The design centre of a cell.
    static DesignPoint centre(int32_t cell) {
        return {670.0f + 220.0f * static_cast<float>(cell % 3) + 110.0f,
                174.0f + 220.0f * static_cast<float>(cell / 3) + 110.0f};
    }
    static void press(DesignPoint p) {
        host_pointer_at(p.x, p.y, true, true, false);
        app_entry_input();
    }
    static void release(DesignPoint p) {
        host_pointer_at(p.x, p.y, false, false, true);
        app_host_seat_input();
    }
};

TEST_F(TicTacToeHostTap, AReleaseAwayFromThePressedCellDropsIt) {
    press(centre(4));
    EXPECT_EQ(ttt_present_pending_cell, 4);
    EXPECT_EQ(ttt_present_pending_sequence, 5);
    release({100.0f, 100.0f});  // off the board
    EXPECT_EQ(ttt_present_pending_cell, -1);
    EXPECT_EQ(session::seats::last_processed_sequence[0], 4);  // nothing was sent

    // Pressed on 4, released on 2: the mark goes to 2, and a refusal (the
    // cell is taken, 10) rings 2.
    tic_tac_toe::board[2] = 2;
    press(centre(4));
    release(centre(2));
    EXPECT_EQ(command_builder::kind, 2);
    EXPECT_EQ(command_builder::arg0, 2);
    EXPECT_EQ(session::seats::last_processed_sequence[0], 5);
    EXPECT_EQ(app::last_result, 10);
    EXPECT_EQ(ttt_present_pending_cell, -1);
    EXPECT_EQ(ttt_present_rejection_cell, 2);
}

TEST_F(TicTacToeHostTap, AReleaseOnThePressedCellSendsIt) {
    press(centre(8));
    release(centre(8));
    EXPECT_EQ(command_builder::kind, 2);
    EXPECT_EQ(command_builder::arg0, 8);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(tic_tac_toe::board[8], 1);
    // Accepted: pending until the game's state brings the mark, which the
    // session's apply did at once, so the same tick's presentation step
    // grows it in and drops the pending cell.
    EXPECT_EQ(ttt_present_last_ack_sequence, 5);
    EXPECT_EQ(ttt_present_active_cell, 8);
    EXPECT_EQ(ttt_present_pending_cell, -1);
}

// A press the friend's move overtakes: the host presses a cell during the
// friend's turn, the friend's mark arrives in the tick of the release, and
// the host's mark goes in with it, the two taken as one state. The cell
// pressed is no longer waiting, and nothing may be left "Placing your mark".
TEST_F(TicTacToeHostTap, AMarkThatArrivesWithTheFriendsIsNoLongerPending) {
    ASSERT_EQ(shell::session_seat_place_ttt_cell(0, 0), 0);
    ttt_tick();
    press(centre(8));
    ASSERT_EQ(shell::session_seat_place_ttt_cell(1, 4), 0);
    release(centre(8));
    EXPECT_EQ(tic_tac_toe::board[8], 1);
    EXPECT_EQ(ttt_present_board[4], 2);
    EXPECT_EQ(ttt_present_board[8], 1);
    EXPECT_EQ(ttt_present_pending_cell, -1);
}

// The friend's winning mark arrives while the host holds a press: a
// finished game takes no mark, so no cell waits for one.
TEST_F(TicTacToeHostTap, AGameThatEndsDuringAPressLeavesNoCellPending) {
    for (auto [seat, cell] : {std::pair{0, 0}, {1, 3}, {0, 1}, {1, 4}, {0, 7}}) {
        ASSERT_EQ(shell::session_seat_place_ttt_cell(seat, cell), 0) << cell;
        ttt_tick();
    }
    press(centre(8));
    EXPECT_EQ(ttt_present_pending_cell, 8);
    ASSERT_EQ(shell::session_seat_place_ttt_cell(1, 5), 0);
    ttt_tick();
    ASSERT_EQ(tic_tac_toe::phase, 2);
    EXPECT_EQ(ttt_present_pending_cell, -1);
    release(centre(8));
    EXPECT_EQ(ttt_present_pending_cell, -1);
}

}  // namespace
}  // namespace guest_test
