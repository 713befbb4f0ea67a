// The in-game shell through the guest's tick, in a fake room with the host
// and a friend: a game of tic-tac-toe won by the host with taps on the
// board, then the results' controls with real presses, releases and keys,
// down to the way back to the catalog.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "shell/fake_room.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

constexpr int kReturn = 40;
constexpr int kEscape = 41;
constexpr int kLeft = 80;
constexpr int kKeyWords = 32;       // host frame word of scancode 0
constexpr int kPointerWords = 544;  // pointer 0: id, is_down, went_down, went_up
constexpr int kPointerFloats = 0;   // pointer 0: x, y logical

class ShellTick : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        room_.install();
        open_test_room(2);
        shell::terminal_flow_reset();
        entry_navigation::route = 1;
        host_f32[50] = 2000;
        host_f32[51] = 900;
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    // Pointer 0 pressed at one design point and released at another, over
    // one tick each.
    static void tap(float x, float y) {
        host_i32[7] = 1;
        host_f32[kPointerFloats] = x;
        host_f32[kPointerFloats + 1] = y;
        host_i32[kPointerWords + 1] = 1;
        host_i32[kPointerWords + 2] = 1;
        app_tick();
        host_i32[kPointerWords + 2] = 0;
        host_i32[kPointerWords + 1] = 0;
        host_i32[kPointerWords + 3] = 1;
        app_tick();
        host_i32[kPointerWords + 3] = 0;
    }
    static void tap_cell(int32_t cell) {
        tap(670 + 110 + 220 * static_cast<float>(cell % 3), 174 + 110 + 220 * static_cast<float>(cell / 3));
    }
    static void hold_key(int key, int ticks) {
        host_i32[kKeyWords + key] = 1;
        for (int t = 0; t < ticks; ++t) app_tick();
        host_i32[kKeyWords + key] = 0;
        app_tick();
    }
    static void hold_return(int ticks) { hold_key(kReturn, ticks); }
    // The host takes 0, 4 and 8 by tapping; the friend answers 1, 2, 3.
    static void host_wins(void) {
        const int32_t host_cells[] = {0, 4, 8};
        const int32_t friend_cells[] = {1, 2, 3};
        int host = 0, friend_move = 0;
        for (int guard = 0; guard < 8 && tic_tac_toe::phase == 1; ++guard) {
            if (tic_tac_toe::current_seat == 0) {
                tap_cell(host_cells[host++]);
            } else {
                ASSERT_EQ(shell::session_seat_place_ttt_cell(1, friend_cells[friend_move++]), 0);
                app_tick();
            }
        }
        app_tick();
    }

    FakeRoom room_;
};

// Around a game Escape is the shell's: held for several ticks it asks
// "Leave this game?" once, and again it keeps playing; Left is no close key
// there either. The room's route stays open and the game goes on.
TEST_F(ShellTick, EscapeInAGameAsksBeforeLeavingAndTheRoomStays) {
    app_start_game(1);
    app_tick();
    ASSERT_EQ(game_shell_state::active, 1);
    hold_key(kEscape, 5);
    EXPECT_EQ(game_shell_state::modal, 2);
    EXPECT_EQ(entry_navigation::route, 1);
    EXPECT_EQ(app::game_started, 1);
    hold_key(kEscape, 5);
    EXPECT_EQ(game_shell_state::modal, 0);
    hold_key(kLeft, 5);
    EXPECT_EQ(entry_navigation::route, 1);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(tic_tac_toe::phase, 1);
}

TEST_F(ShellTick, TheHostWinsAndLeavesTheResultsForTheCatalog) {
    app_start_game(1);
    ASSERT_EQ(app::game_started, 1);
    app_tick();
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(game_shell_state::active, 1);
    EXPECT_EQ(game_shell_state::connection_state, 1);
    EXPECT_EQ(game_shell_state::active_count, 2);

    host_wins();
    ASSERT_EQ(tic_tac_toe::phase, 2);
    EXPECT_EQ(tic_tac_toe::winner_seat, 0);
    EXPECT_EQ(app::lobby, 3);
    EXPECT_EQ(game_shell_state::status, 2);
    EXPECT_EQ(game_shell_state::terminal_active, 1);
    EXPECT_EQ(game_shell_state::terminal_phase, 1);
    EXPECT_EQ(game_shell_state::terminal_outcome, 1);

    // The card waits while the winning line lights and the final position
    // stands on its own: "Play again" and "Lobby" are not there yet, while
    // the back button already offers the way out.
    EXPECT_EQ(shell::game_shell_results_card_shown(), 0);
    tap(600, 650);
    tap(1300, 650);
    EXPECT_EQ(shell::terminal_flow_phase(), 1);
    EXPECT_EQ(game_shell_state::modal, 0);
    tap(80, 50);
    EXPECT_EQ(game_shell_state::modal, 3);
    tap(700, 600);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 1);
    EXPECT_EQ(shell::game_shell_results_card_shown(), 0);
    for (int tick = 0; tick < 1000 && shell::game_shell_results_card_shown() == 0; ++tick) app_tick();
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);

    // The back button at the results: the lobby dialog, the return asked;
    // "Stay here" drops it.
    tap(80, 50);
    EXPECT_EQ(game_shell_state::modal, 3);
    EXPECT_EQ(shell::terminal_flow_phase(), 8);
    tap(700, 600);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 1);
    EXPECT_EQ(app::last_result, 0);

    // "Play again": the host's rematch request; the button turns to waiting.
    tap(600, 650);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 2);
    shell::game_shell_sync_host_view();  // as the frame's render does
    EXPECT_EQ(game_shell_state::terminal_phase, 2);
    EXPECT_EQ(game_shell_state::terminal_requested_mask, 1);
    EXPECT_EQ(game_shell_state::terminal_waiting_mask, shell::terminal_flow_waiting_mask());
    tap(600, 650);  // "Waiting" does nothing
    EXPECT_EQ(shell::terminal_flow_phase(), 2);
    EXPECT_EQ(game_shell_state::modal, 0);

    // "Lobby", then Return held over some ticks: the dialog's safe choice,
    // "Stay here", once, and the request stands as it did.
    tap(1300, 650);
    EXPECT_EQ(game_shell_state::modal, 3);
    EXPECT_EQ(shell::terminal_flow_phase(), 8);
    hold_return(4);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 2);
    EXPECT_EQ(selected_game, 1);

    // "Lobby", then "Go to lobby": back to the catalog with the shell closed.
    tap(1300, 650);
    EXPECT_EQ(game_shell_state::modal, 3);
    tap(1200, 600);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(app::game_started, 0);
    app_tick();
    EXPECT_EQ(game_shell_state::active, 0);
    EXPECT_EQ(game_shell_state::modal, 0);
}

// The back button while playing: the leave dialog holds the pointer, so the
// board under it takes no tap, and "Keep playing" closes it.
TEST_F(ShellTick, TheLeaveDialogHoldsThePointerOverTheBoard) {
    app_start_game(1);
    app_tick();
    if (tic_tac_toe::current_seat != 0) {
        ASSERT_EQ(shell::session_seat_place_ttt_cell(1, 8), 0);
        app_tick();
    }
    ASSERT_EQ(tic_tac_toe::current_seat, 0);
    tap(80, 50);
    EXPECT_EQ(game_shell_state::modal, 2);
    tap_cell(4);  // under the dialog's blank area
    EXPECT_EQ(tic_tac_toe::board[4], 0);
    EXPECT_EQ(game_shell_state::modal, 2);
    tap(700, 600);  // "Keep playing"
    EXPECT_EQ(game_shell_state::modal, 0);
    tap_cell(4);
    EXPECT_NE(tic_tac_toe::board[4], 0);
}

}  // namespace
}  // namespace guest_test
