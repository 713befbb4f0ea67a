// The entry screen's input: keyboard and released cards run their entry
// action, and a press gives feedback on the tic-tac-toe grid or the
// recovery screen's buttons.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"

namespace guest_test {
namespace {

class AppEntryInput : public GuestCoreTest {
protected:
    void pointer_at(float x, float y, bool press, bool release) { host_pointer_at(x, y, false, press, release); }
};

TEST_F(AppEntryInput, KeyboardRunsTheActivatedAction) {
    entry_navigation::focused_action = 1;
    runtime_host_frame::keys[40] = 1;  // Return on the focused host card
    EXPECT_EQ(app_entry_input(), 0);
    EXPECT_EQ(entry_navigation::route, 1);
    EXPECT_EQ(host_invite_visible, 1);

    // Practice focused, but an activation already latched: nothing runs.
    host_invite_visible = 0;
    entry_navigation::route = 0;
    entry_navigation::focused_action = 4;
    entry_navigation::keyboard_latched = 0;
    entry_navigation::activation_latched = 1;
    EXPECT_EQ(app_entry_input(), 0);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(practice_active, 0);
}

TEST_F(AppEntryInput, ReleasedCardEndsTheTickUnlessNoActionRan) {
    entry_navigation::pressed_action = 3;
    pointer_at(700, 700, false, true);  // on the quick demo card
    EXPECT_EQ(app_entry_input(), 1);
    EXPECT_EQ(solo_demo::active, 1);  // the demo started
    EXPECT_EQ(app::lobby, 2);

    entry_navigation::route = 0;
    entry_navigation::activation_latched = 0;
    entry_navigation::pressed_action = 2;
    pointer_at(100, 700, false, true);  // on the join card
    EXPECT_EQ(app_entry_input(), 1);
    EXPECT_EQ(entry_navigation::route, 2);
    EXPECT_EQ(app_entry_input(), 0);
}

TEST_F(AppEntryInput, PressOnTheGridMarksTheCellPending) {
    board_games::ttt_present_reset();
    app::lobby = 2;
    selected_game = 1;
    tic_tac_toe::phase = 1;
    session::seats::last_processed_sequence[0] = 41;
    pointer_at(1000, 724, true, false);  // the middle of the bottom row
    EXPECT_EQ(app_entry_input(), 0);
    EXPECT_EQ(ttt_present_pending_cell, 7);
    EXPECT_EQ(ttt_present_pending_sequence, 42);
}

// The failure decides what the right button latches: leave when the room
// cannot continue (11), else try again (10); the left button is back.
struct RecoveryPress {
    int32_t failure;
    float x, y;
    int32_t pressed;
};

TEST_F(AppEntryInput, RecoveryPresses) {
    const RecoveryPress cases[] = {
        {11, 1100, 600, 32},
        {10, 1100, 600, 1},
        {10, 600, 600, 2},
        {10, 10, 10, 0},
        {11, 600, 600, 0},  // back is not offered
    };
    for (const RecoveryPress &c : cases) {
        shell::recovery_flow_open(c.failure, c.failure == 10 ? 2 : 0);
        app::lobby = 4;
        pointer_at(c.x, c.y, true, false);
        app_entry_input();
        EXPECT_EQ(recovery_flow::pressed_action, c.pressed) << c.failure << " " << c.x;
    }
}

}  // namespace
}  // namespace guest_test
