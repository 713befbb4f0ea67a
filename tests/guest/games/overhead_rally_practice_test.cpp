// Practice, the program's own tick: the bot drives seat 1 through the
// race's input scheduler against a host that never steers (seed 794). The
// host's car leaves the road at the first bend; the bot drives its three
// laps and wins, and the end-of-game flow ranks it first by laps. The
// desktop run shows the first part on screen; the whole race, about 9,400
// ticks, is played here without the 60 Hz pacing.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/core/app.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/terminal_flow.h"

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

}  // namespace
}  // namespace guest_test
