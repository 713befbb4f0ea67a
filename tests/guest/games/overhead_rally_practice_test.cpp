// Practice, the program's own tick: the bot drives seat 1 through the
// race's input scheduler against a host that never steers (seed 794). The
// host's car leaves the road at the first bend; the bot drives its three
// laps and wins, and the end-of-game flow ranks it first by laps. The
// desktop run shows the first part on screen; the whole race, about 9,400
// ticks, is played here without the 60 Hz pacing. Then the host drives the
// bot's line right behind it and runs into it at the bends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

constexpr int32_t kRally = 10;
constexpr int32_t kHostCar = 0;
constexpr int32_t kBotCar = 1;

using RallyBotPractice = PracticeGameTest;

TEST_F(RallyBotPractice, TheBotDrivesThreeLapsAndBeatsTheIdleHost) {
    ASSERT_NO_FATAL_FAILURE(practise(kRally));
    EXPECT_EQ(rally_seed, 794);
    EXPECT_EQ(rally_active_count, 2);
    int32_t ticks = 0;
    for (; ticks < 12000 && rally_phase != 2; ++ticks) app_tick();
    ASSERT_EQ(rally_phase, 2) << "still racing after " << ticks << " ticks";
    EXPECT_EQ(rally_winner_mask, 1 << kBotCar);
    EXPECT_EQ(rally_lap[kBotCar], 3);
    EXPECT_EQ(rally_lap[kHostCar], 0);
    EXPECT_EQ(party_games::rally_on_track(rally_x[kHostCar], rally_y[kHostCar]), 0);  // left the road
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kRally);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 2), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 2), (std::vector<int32_t>{2, 1}));
}


// The host holds Left or Right on its controls (or nothing) as a finger on
// the button would, to drive its car toward the bot's own waypoints, never
// braking.
class RallyHostOnTheBotsLine : public PracticeGameTest {
protected:
    int32_t waypoint = 0;
    int32_t held = 0;

    void hold(int32_t control) {
        if (control == held) return;
        party_games::rally_scene_release_pointer(0);
        if (control == party_games::kRallyControlLeft) party_games::rally_steer_pointer_capture(0, 149, 738);
        if (control == party_games::kRallyControlRight) party_games::rally_steer_pointer_capture(0, 331, 738);
        held = control;
    }
    void steer_for_the_next_waypoint() {
        auto distance = [&]() {
            return std::hypot(shell::practice_rally_waypoint_x(waypoint) - rally_x[kHostCar],
                              party_games::rally_waypoint_y(waypoint) - rally_y[kHostCar]);
        };
        if (distance() < 65) waypoint = (waypoint + 1) % 12;
        double aim = std::atan2(party_games::rally_waypoint_y(waypoint) - rally_y[kHostCar],
                                shell::practice_rally_waypoint_x(waypoint) - rally_x[kHostCar]);
        int32_t error = (static_cast<int32_t>(std::lround(aim / (M_PI / 16))) - rally_heading[kHostCar]) & 31;
        hold(error == 0 ? 0 : error < 16 ? party_games::kRallyControlRight : party_games::kRallyControlLeft);
    }
};

// The host's car, never braking, catches the bot wherever it brakes for a
// bend and runs into it from behind, again and again. Each time the bot
// keeps its move and gets away; it still wins.
TEST_F(RallyHostOnTheBotsLine, TheBotBumpedFromBehindStillGetsAwayAndWins) {
    ASSERT_NO_FATAL_FAILURE(practise(kRally));
    int32_t ticks = 0;
    for (; ticks < 14000 && rally_phase != 2; ++ticks) {
        steer_for_the_next_waypoint();
        app_tick();
    }
    ASSERT_EQ(rally_phase, 2) << "still racing after " << ticks << " ticks, the cars at (" << rally_x[0] << ", "
                              << rally_y[0] << ") and (" << rally_x[1] << ", " << rally_y[1] << ")";
    EXPECT_GE(rally_collision_sequence[kBotCar], 30);  // bumped all the way round
    EXPECT_EQ(rally_winner_mask, 1 << kBotCar);
    EXPECT_EQ(rally_lap[kBotCar], 3);
}

}  // namespace
}  // namespace guest_test
