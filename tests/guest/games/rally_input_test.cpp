// The host's rally steering through the guest's own step for it: up to
// three pointers held on the left, right and brake controls, latched into
// one input each tick and shown at once on the host's car.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "rally_screen_fixture.h"
#include "runtime/host_frame_flags.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using namespace party_games;

// Points inside the controls, and one on the track beside them.
struct Point {
    float x, y;
};
constexpr Point kLeft = {149, 738}, kRight = {331, 738}, kBrake = {1760, 723}, kTrack = {1000, 500};

class RallyInputTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_scene_clear_pointers();
        rally_present_reset(0);
        rally_race_by_hand(2);
        rally_present_update();
        app::lobby = 2;
        selected_game = 10;
        runtime_host_frame::pointer_count = 0;
    }
    // One tick of the host's steering with the pointers as given (each
    // held down unless released).
    static int32_t steer(const std::vector<Point> &held, const std::vector<int32_t> &released = {}) {
        runtime_host_frame::pointer_count = 0;
        for (size_t i = 0; i < held.size(); ++i) rally_pointer(static_cast<int32_t>(i), held[i].x, held[i].y, true, false);
        for (int32_t slot : released) rally_pointer(slot, 0, 0, false, true);
        app_host_rally_steering();
        return app::rally_latched_input;
    }
};

TEST_F(RallyInputTest, HeldControlsLatchIntoOneInput) {
    struct Case {
        const char *name;
        std::vector<Point> held;
        int32_t input;
    } cases[] = {
        {"nothing", {}, 0},
        {"left", {kLeft}, 1},
        {"right", {kRight}, 2},
        {"brake", {kBrake}, 4},
        {"left and brake", {kLeft, kBrake}, 5},
        {"left and right steer nowhere", {kLeft, kRight}, 0},
        {"left, right and brake", {kLeft, kRight, kBrake}, 4},
        {"a press beside the controls", {kTrack}, 0},
    };
    for (const Case &c : cases) {
        rally_scene_clear_pointers();
        EXPECT_EQ(steer(c.held), c.input) << c.name;
        EXPECT_EQ(rally_present_shown_input(0), c.input) << c.name;
    }
    // The edges are half-open: the left button's right edge is outside.
    EXPECT_EQ(rally_control_at(230, 700), 0);
    EXPECT_EQ(rally_control_at(229.9f, 700), 1);
    EXPECT_EQ(rally_control_at(250, 628), 2);
}

TEST_F(RallyInputTest, AFourthFingerWaitsForAFreeSlot) {
    EXPECT_EQ(steer({kLeft, kRight, kLeft}), 0);
    EXPECT_EQ(steer({kLeft, kRight, kLeft, kBrake}), 0);  // no slot for the brake
    EXPECT_EQ(rally_pointer_index(3), -1);
    // The right finger lifts; the brake finger, still down, takes its slot.
    runtime_host_frame::pointer_count = 0;
    rally_pointer(0, kLeft.x, kLeft.y, true, false);
    rally_pointer(1, 0, 0, false, true);
    rally_pointer(2, kLeft.x, kLeft.y, true, false);
    rally_pointer(3, kBrake.x, kBrake.y, true, false);
    app_host_rally_steering();
    EXPECT_EQ(app::rally_latched_input, 5);
    EXPECT_EQ(rally_pointer_index(3), 1);
}

TEST_F(RallyInputTest, AFingerSlidesBetweenControlsWithoutLifting) {
    EXPECT_EQ(steer({kLeft}), 1);
    EXPECT_EQ(steer({kRight}), 2);
    EXPECT_EQ(rally_scene_pointer_control[0], 2);
    EXPECT_EQ(steer({kTrack}), 0);  // off the controls it keeps its slot
    EXPECT_EQ(rally_pointer_index(0), 0);
    EXPECT_EQ(steer({kBrake}), 4);
    EXPECT_EQ(steer({}, {0}), 0);
    EXPECT_EQ(rally_pointer_index(0), -1);
    // A press that began beside the controls is never tracked.
    steer({kTrack});
    EXPECT_EQ(rally_pointer_index(0), -1);
}

TEST_F(RallyInputTest, StepsOnlyWhileTheRaceRunsAndClearsInTheLobby) {
    open_test_room(2);
    app::lobby = 2;
    selected_game = 10;
    steer({kLeft, kBrake});
    rally_phase = 2;
    EXPECT_EQ(steer({kRight}), 5);  // a finished race takes no steering
    rally_phase = 1;
    app_return_to_lobby();
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(rally_scene_pointer_id[slot], -1);
        EXPECT_EQ(rally_scene_pointer_control[slot], 0);
    }
    EXPECT_EQ(app::rally_latched_input, 0);
    EXPECT_EQ(app::rally_last_submitted_turn, -1);
}

// The host's input goes out on every sixth tick for the next free turn. A
// paused session refuses it (7) and the race stands still, so the same turn
// goes again six ticks later; once taken, a turn is not sent again.
class RallyInputSession : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(10));
        ASSERT_EQ(rally_phase, 1);
    }
    // Ticks up to and through the next sixth tick.
    static void to_next_turn(void) {
        do {
            app_tick();
        } while (app::ticks % 6 != 0);
    }
};

TEST_F(RallyInputSession, ARefusedTurnIsSentAgainSixTicksLater) {
    app::rally_last_submitted_turn = -1;
    // The host holds the session paused (the join card about to open; no
    // dialog takes the host's input).
    host_i32[15] = host_frame_flags::kJoinCardOpening;
    to_next_turn();
    const int32_t turn = rally_turn_rounded();
    EXPECT_EQ(app::last_result, 7);
    EXPECT_EQ(app::rally_last_submitted_turn, -1);
    app::last_result = -1;
    to_next_turn();
    EXPECT_EQ(app::last_result, 7);  // sent again: the turn has not moved
    EXPECT_EQ(rally_turn_rounded(), turn);
    host_i32[15] = 0;
    app::last_result = -1;
    to_next_turn();
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::rally_last_submitted_turn, rally_turn_rounded());  // the race ran on meanwhile
    EXPECT_GT(app::rally_last_submitted_turn, turn);
}

}  // namespace
}  // namespace guest_test
