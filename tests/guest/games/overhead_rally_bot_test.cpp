// Overhead rally's practice bot: when it takes the next waypoint, how it
// steers and brakes for each heading error, and a whole race of the bot's
// car against a car with no input (golden hashes computed outside the
// program).
#include <gtest/gtest.h>

#include <tuple>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"

namespace guest_test {
namespace {

using namespace party_games;
using shell::practice_rally_bot_input;

constexpr int32_t kBot = 1;

class RallyBotTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_reset();
        practice_rally_waypoint = 0;
    }
};

// Waypoint 0 is (1660, 300): 65 units short it is still the aim, 64 short
// the bot takes waypoint 1 (2020, 460) in the same call.
TEST_F(RallyBotTest, TakesTheNextWaypointWithin65Units) {
    rally_x[kBot] = 1595, rally_y[kBot] = 300;
    EXPECT_EQ(practice_rally_bot_input(kBot), 0);  // heading 0 points at it
    EXPECT_EQ(practice_rally_waypoint, 0);
    rally_x[kBot] = 1596;
    EXPECT_EQ(practice_rally_bot_input(kBot), 2);  // waypoint 1 lies a little to the right
    EXPECT_EQ(practice_rally_waypoint, 1);
    practice_rally_waypoint = 11;
    rally_x[kBot] = 790, rally_y[kBot] = 300;
    EXPECT_EQ(practice_rally_bot_input(kBot), 0);  // round to waypoint 0 again
    EXPECT_EQ(practice_rally_waypoint, 0);
    EXPECT_EQ(shell::practice_rally_waypoint_x(11), 790);
    EXPECT_EQ(shell::practice_rally_waypoint_x(12), 790);
    EXPECT_EQ(shell::practice_rally_waypoint_x(3), 1940);
}

// The aim is heading 0 (straight along the top straight); the car's
// heading sets the error e = aim - heading mod 32.
TEST_F(RallyBotTest, SteersTheShortWayAndBrakesInTightTurns) {
    rally_x[kBot] = 1000, rally_y[kBot] = 300;
    const std::tuple<int32_t, int32_t> cases[] = {
        {0, 0},    // e 0: straight on
        {30, 2},   // e 2: right
        {29, 6},   // e 3: right and brake
        {16, 6},   // e 16: a tie turns right, braking
        {15, 5},   // e 17: left and brake
        {3, 5},    // e 29: left and brake
        {2, 1},    // e 30: left
        {31, 2},   // e 1: right
    };
    for (auto [heading, input] : cases) {
        rally_heading[kBot] = heading;
        EXPECT_EQ(practice_rally_bot_input(kBot), input) << "heading " << heading;
    }
}

// The practice clock's way: every sixth tick the bot's input is sent for
// the turn a local seat asks for; car 0 never steers.
TEST_F(RallyBotTest, DrivesARaceToTheFinish) {
    ASSERT_EQ(rally_start_race(794, 3, 2, 1), 1);
    const std::tuple<int32_t, uint32_t> checkpoints[] = {{600, 0x57e27750u}, {3000, 0xe33b0016u}, {6000, 0x030eacd3u}};
    size_t next = 0;
    int32_t k = 0;
    for (; rally_phase == 1 && k < 20000; ++k) {
        if (next < 3 && std::get<0>(checkpoints[next]) == k) {
            EXPECT_EQ(rally_state_hash(), std::get<1>(checkpoints[next])) << "k " << k;
            next += 1;
        }
        if (k % 6 == 0) {
            int32_t input = practice_rally_bot_input(kBot);
            ASSERT_EQ(rally_apply_input(1, k / 6 + 1, rally_turn_rounded(), kBot, input), 0) << k;
        }
        ASSERT_EQ(rally_tick(), 1);
    }
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(rally_simulation_ticks, 9442);
    EXPECT_EQ(rally_winner_mask, 2);
    EXPECT_EQ(rally_lap[0], 0);
    EXPECT_EQ(rally_lap[1], 3);
    EXPECT_EQ(rally_state_hash(), 0xacf7e411u);
}

}  // namespace
}  // namespace guest_test
