// Checkers through the guest's tick in a fake room with the host and a
// friend: the host's two taps make a move, which the presentation then plays
// while the friend's answer waits its turn; a tap on the same square twice is
// sent and refused; the piece that must jump again stays selected.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"
#include "guest/shell/seat_submit.h"
#include "shell/fake_room.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

constexpr int kPointerWords = 544;  // pointer 0: id, is_down, went_down, went_up
constexpr int kPointerFloats = 0;   // pointer 0: x, y logical

class CheckersHostPlay : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        room_.install();
        open_test_room(2);
        entry_navigation::route = 1;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        app_start_game(4);
        ASSERT_EQ(app::game_started, 1);
        app_tick();
        ASSERT_EQ(app::lobby, 2);
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    // Pointer 0 pressed and released over one tick each at a square's centre
    // on the 2000 x 900 display, which is the design canvas.
    static void tap_square(int32_t square) {
        host_i32[7] = 1;
        host_f32[kPointerFloats] = 648 + 88 * static_cast<float>(board_games::checkers_square_column(square)) + 44;
        host_f32[kPointerFloats + 1] = 152 + 88 * static_cast<float>(board_games::checkers_square_row(square)) + 44;
        host_i32[kPointerWords + 1] = 1;
        host_i32[kPointerWords + 2] = 1;
        app_tick();
        host_i32[kPointerWords + 2] = 0;
        host_i32[kPointerWords + 1] = 0;
        host_i32[kPointerWords + 3] = 1;
        app_tick();
        host_i32[kPointerWords + 3] = 0;
    }

    FakeRoom room_;
};

TEST_F(CheckersHostPlay, TwoTapsMoveAndThePresentationPlaysTheMovesInTurn) {
    EXPECT_EQ(checkers_present_has_identity, 1);  // the start, snapped
    EXPECT_EQ(checkers_present_stage, 0);

    tap_square(21);
    EXPECT_EQ(app::checkers_selected_from, 21);
    tap_square(17);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::checkers_selected_from, -1);
    EXPECT_EQ(checkers_board[17], 1);
    EXPECT_EQ(checkers_present_stage, 1);  // taken at the end of the move's tick
    EXPECT_EQ(checkers_present_from, 21);

    // The friend answers at once; the answer waits for the host's move,
    // which it hurries to its reduced-motion stages.
    ASSERT_EQ(shell::session_seat_checkers_move(1, 9, 13), 0);
    app_tick();
    EXPECT_EQ(checkers_present_queue_count, 1);
    EXPECT_EQ(checkers_present_from, 21);
    int32_t ticks = 0;
    while (checkers_present_from == 21 && ticks < 100) {
        app_tick();
        ++ticks;
    }
    EXPECT_EQ(checkers_present_from, 9);
    EXPECT_EQ(1 + ticks, 2 + 1);  // the friend's tick and these: the hurried slide and settle
    for (int i = 0; i < 20; ++i) app_tick();
    EXPECT_EQ(checkers_present_stage, 0);
    for (int32_t square = 0; square < 32; ++square) EXPECT_EQ(checkers_present_board[square], checkers_board[square]);

    // The same square twice: sent, refused, and the selection dropped.
    tap_square(22);
    tap_square(22);
    EXPECT_EQ(app::last_result, 7);
    EXPECT_EQ(app::checkers_selected_from, -1);
}

TEST_F(CheckersHostPlay, ThePieceThatMustJumpAgainStaysSelected) {
    // Set out by hand: side 0's man on 22 jumps 17 to 13, then 9 to 6.
    for (int32_t square = 0; square < 32; ++square) checkers_board[square] = 0;
    checkers_board[22] = 1, checkers_board[17] = 3, checkers_board[9] = 3, checkers_board[0] = 3;
    checkers_piece_counts[0] = 1, checkers_piece_counts[1] = 3;
    tap_square(22);
    tap_square(13);
    ASSERT_EQ(app::last_result, 0);
    EXPECT_EQ(checkers_forced_piece, 13);
    app_tick();
    EXPECT_EQ(app::checkers_selected_from, 13);  // kept by the tick's upkeep
    tap_square(6);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(checkers_current_seat, 1);
    EXPECT_EQ(app::checkers_selected_from, -1);
}

}  // namespace
}  // namespace guest_test
