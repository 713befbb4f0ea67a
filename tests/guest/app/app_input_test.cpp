// The host's input through the in-game shell, its intents, the hit tests of
// the host's taps and the maze input word.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/guest_state.h"
#include "guest/stage/terminal_flow.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using AppInput = GuestCoreTest;

// Codes that only need consuming: consumed, and the last result stays.
TEST_F(AppInput, SilentIntentsAreConsumed) {
    app::last_result = 77;
    EXPECT_EQ(app_handle_shell_intent(0), 0);
    for (int32_t intent : {7, 8, 1, 4, 12, 99, -3}) {
        EXPECT_EQ(app_handle_shell_intent(intent), 1) << intent;
    }
    EXPECT_EQ(app::last_result, 77);
}

// An end-of-game flow settled on a finished two-seat game (phase 1).
void open_flow(void) {
    ASSERT_EQ(shell::terminal_flow_open(1, 6, 1, 2, 3, 3), 1);
}

struct ReturnCase {
    int32_t intent;
    bool flow_open;
    bool return_asked;
    int32_t result, phase_after;
};

TEST_F(AppInput, ReturnIntentsGiveZeroOrTwelve) {
    const ReturnCase cases[] = {
        {9, true, false, 0, 8},  {9, false, false, 12, 0}, {10, true, true, 0, 1},
        {10, true, false, 12, 1}, {11, true, false, 12, 1},
    };
    for (const ReturnCase &c : cases) {
        shell::terminal_flow_reset();
        if (c.flow_open) open_flow();
        if (c.return_asked) shell::terminal_flow_request_return();
        app::last_result = 55;
        EXPECT_EQ(app_handle_shell_intent(c.intent), 1);
        EXPECT_EQ(app::last_result, c.result) << c.intent << " " << c.flow_open;
        EXPECT_EQ(shell::terminal_flow_phase(), c.phase_after) << c.intent;
    }
}

// The deselection that follows the confirmed return resets the flow.
TEST_F(AppInput, ConfirmedReturnGoesBackToTheCatalog) {
    open_test_room(2);
    selected_game = 1;
    open_flow();
    shell::terminal_flow_request_return();
    app::lobby = 3;
    app::game_started = 1;
    EXPECT_EQ(app_handle_shell_intent(11), 1);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(app::last_result, 0);
}

// With the host's seat away the deselection is refused (3), so the flow
// shows what the leave did: requested and confirmed once, never again from
// phase 9.
TEST_F(AppInput, LeaveRequestsAndConfirmsTheReturnOnlyBeforePhaseNine) {
    open_test_room(2);
    selected_game = 1;
    open_flow();
    session::seats::connected[0] = 0;
    app::lobby = 3;
    int32_t revision = terminal_flow::state_revision;
    app_handle_shell_intent(5);
    EXPECT_EQ(shell::terminal_flow_phase(), 9);
    EXPECT_EQ(terminal_flow::state_revision, revision + 2);
    EXPECT_EQ(app::last_result, 3);
    EXPECT_EQ(app::lobby, 3);

    app_handle_shell_intent(5);
    EXPECT_EQ(shell::terminal_flow_phase(), 9);
    EXPECT_EQ(terminal_flow::state_revision, revision + 2);

    session::seats::connected[0] = 1;
    app_handle_shell_intent(5);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::lobby, 1);
}

TEST_F(AppInput, PlayAgainByMode) {
    open_test_room(2);
    selected_game = 1;
    open_flow();
    app_handle_shell_intent(6);
    // The drawn seed, folded into the 1..1,000,000 a rematch request takes,
    // goes to the session as the host's request, which the flow takes.
    EXPECT_EQ(command_builder::kind, 18);
    EXPECT_EQ(command_builder::seat_id, 0);
    EXPECT_GE(command_builder::arg0, 1);
    EXPECT_LE(command_builder::arg0, 1000000);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(shell::terminal_flow_phase(), 2);

    // The demo's play again outside its end-of-game flow: 12, the screen kept.
    shell::terminal_flow_reset();
    solo_demo::active = 1;
    app::lobby = 3;
    app_handle_shell_intent(6);
    EXPECT_EQ(app::lobby, 3);
    EXPECT_EQ(app::last_result, 12);
    solo_demo::active = 0;

    // In practice play again starts the next round of the same game.
    practice_active = 1;
    practice_round = 4;
    selected_game = 4;
    app_handle_shell_intent(6);
    EXPECT_EQ(practice_round, 5);
    EXPECT_EQ(app::lobby, 2);
}

// The shell's keys and a press held on its help button each end the tick;
// a press the shell does not take leaves the tick to the game.
TEST_F(AppInput, ShellInputTakesKeysReleasesAndCapture) {
    game_shell_state::active = 1;
    runtime_host_frame::keys[41] = 1;  // Escape: the leave dialog
    EXPECT_EQ(app_shell_input(), 1);
    EXPECT_EQ(game_shell_state::modal, 2);
    runtime_host_frame::keys[41] = 0;
    game_shell_state::modal = 0;
    EXPECT_EQ(app_shell_input(), 0);  // keys released, nothing pressed

    host_pointer_at(1900, 50, true, true, false);  // a press on the help button is held
    EXPECT_EQ(app_shell_input(), 1);
    host_pointer_at(1900, 50, false, false, true);  // and its release opens the help
    EXPECT_EQ(app_shell_input(), 1);
    EXPECT_EQ(game_shell_state::modal, 1);

    game_shell_state::modal = 0;
    host_pointer_at(1000, 500, true, true, false);  // a press on the game is the game's
    EXPECT_EQ(app_shell_input(), 0);
    host_pointer_at(1900, 50, false, false, true);
    EXPECT_EQ(app_shell_input(), 0);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(app::last_result, 0);
}

struct PointCase {
    float x, y;
    int32_t expected;
};

TEST_F(AppInput, HitTests) {
    // The tic-tac-toe grid: 660 square at (670, 174), cells of 220.
    for (PointCase c : {PointCase{670, 174, 0},
                        {889.9f, 393.9f, 0},
                        {890, 174, 1},
                        {1329, 174, 2},
                        {670, 394, 3},
                        {1329, 833, 8},
                        {669.9f, 250, -1},
                        {1330, 250, -1},
                        {800, 834, -1},
                        {800, 173, -1}}) {
        EXPECT_EQ(ttt_board_hit_test(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // Go fish's ask button: (1588, 698, 344, 150), at the bottom of the right panel.
    for (PointCase c : {PointCase{1588, 698, 1}, {1931.9f, 847.9f, 1}, {1932, 700, 0}, {1600, 848, 0}, {1587.9f, 700, 0},
                        {1600, 697.9f, 0}}) {
        EXPECT_EQ(go_fish_primary_button_hit(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    for (PointCase c : {PointCase{576, 570, 1}, {975.9f, 689.9f, 1}, {976, 600, 0}, {600, 690, 0}, {575, 600, 0}}) {
        EXPECT_EQ(recovery_back_button_hit(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(AppInput, MazeInputBits) {
    const int32_t cases[][3] = {{0, 0, 0}, {4, 0, 4}, {5, 0, 0}, {-1, 1, 8}, {3, 1, 11}, {2, -2, 10}};
    for (const auto &c : cases) EXPECT_EQ(maze_input_bits(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

}  // namespace
}  // namespace guest_test
