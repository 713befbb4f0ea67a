// Overhead rally's race: the start and its grid, the tick (countdown,
// steering, speed, brakes, the world's edge, collisions, checkpoints and
// the finish), command 15 and the seat hooks, the state hash and the view,
// with golden hashes computed outside the program.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kCountdownTicks = 60;

class RallyRaceTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_reset();
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(rally_tick(), 1) << i;
    }
    // A car placed by hand; unless given, heading 0 and no leftover motion.
    struct CarAt {
        int32_t x, y, speed, heading = 0, remainder_x = 0, remainder_y = 0;
    };
    // A started race with its countdown over and the cars placed by hand.
    static void place(const std::vector<CarAt> &cars) {
        ASSERT_EQ(rally_start_race(1, (1 << cars.size()) - 1, static_cast<int32_t>(cars.size()), 1), 1);
        rally_countdown = 0;
        for (size_t i = 0; i < cars.size(); ++i) {
            const CarAt &c = cars[i];
            rally_x[i] = c.x, rally_y[i] = c.y, rally_speed[i] = c.speed, rally_heading[i] = c.heading;
            rally_motion_remainder_x[i] = c.remainder_x, rally_motion_remainder_y[i] = c.remainder_y;
        }
    }
    static int32_t cars_within_reach(void) {
        int32_t pairs = 0;
        for (int32_t i = 0; i < rally_active_count; ++i) {
            for (int32_t j = i + 1; j < rally_active_count; ++j) {
                int64_t dx = static_cast<int64_t>(rally_x[i]) - rally_x[j];
                int64_t dy = static_cast<int64_t>(rally_y[i]) - rally_y[j];
                pairs += dx * dx + dy * dy <= 48 * 48 ? 1 : 0;
            }
        }
        return pairs;
    }
    static double distance_from(int32_t car, int32_t x, int32_t y) {
        return std::hypot(rally_x[car] - x, rally_y[car] - y);
    }
    // Seat `seat` asks for `input` at the turn a local seat would ask for.
    static int32_t send(int32_t seat, int32_t sequence, int32_t input) {
        return rally_apply_input(rally_session_epoch, sequence, rally_turn_rounded(), seat, input);
    }
};

TEST_F(RallyRaceTest, StartsOnTheGoldenGridAndRunsTheFirstTwoSeconds) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    EXPECT_EQ(rally_state_hash(), 0x07309551u);
    // The view's 57 words, the last the cars whose phones dropped (none).
    EXPECT_EQ(rally_snapshot_hash(0, 7), 0xea48d438u);
    EXPECT_EQ(rally_snapshot_hash(1, 7), 0xea48d438u);  // every car sees the same words
    ticks(120);
    EXPECT_EQ(rally_x[0], 1037);
    EXPECT_EQ(rally_y[0], 336);
    EXPECT_EQ(rally_speed[0], 10);
    EXPECT_EQ(rally_motion_remainder_x[0], 1600);
    EXPECT_EQ(rally_state_hash(), 0x749ed757u);
}

TEST_F(RallyRaceTest, TheSeedRotatesTheGridAndBadStartsChangeNothing) {
    using Car = std::pair<int32_t, int32_t>;
    ASSERT_EQ(rally_start_race(5, 7, 3, 1), 1);
    EXPECT_EQ((std::vector<Car>{{rally_x[0], rally_y[0]}, {rally_x[1], rally_y[1]}, {rally_x[2], rally_y[2]}}),
              (std::vector<Car>{{1084, 280}, {860, 280}, {972, 336}}));
    // The highest seed: seed + i is taken in 64 bits.
    ASSERT_EQ(rally_start_race(2147483647, 7, 3, 1), 1);
    EXPECT_EQ((std::vector<Car>{{rally_x[0], rally_y[0]}, {rally_x[1], rally_y[1]}, {rally_x[2], rally_y[2]}}),
              (std::vector<Car>{{972, 336}, {1084, 280}, {860, 280}}));
    const uint32_t before = rally_state_hash();
    for (auto [seed, mask, count, epoch] :
         {std::tuple{0, 3, 2, 1}, {1, 3, 2, 0}, {1, 5, 2, 1}, {1, 1, 1, 1}, {1, 511, 9, 1}, {1, 7, 2, 1}}) {
        EXPECT_EQ(rally_start_race(seed, mask, count, epoch), 0) << seed << " " << mask << " " << count;
    }
    EXPECT_EQ(rally_state_hash(), before);
}

// A session past its first epoch loads every seat with it.
TEST_F(RallyRaceTest, ALaterEpochLoadsTheSeats) {
    ASSERT_EQ(rally_start_race(3, 7, 3, 4), 1);
    for (int32_t seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(rally_scheduler_seat_epoch(seat), 4);
        EXPECT_EQ(rally_epoch[seat], 4);
    }
    EXPECT_EQ(rally_apply_input(3, 1, 12, 0, 1), 7);
    EXPECT_EQ(rally_apply_input(4, 1, 12, 0, 1), 0);
}

TEST_F(RallyRaceTest, HeadingsIndexTheTableModulo32) {
    const int32_t y[8] = {0, 50, 98, 139, 181, 213, 237, 251};
    for (int32_t h = 0; h < 8; ++h) EXPECT_EQ(rally_heading_y(h), y[h]) << h;
    EXPECT_EQ(rally_heading_y(8), 256);
    EXPECT_EQ(rally_heading_y(24), -256);
    EXPECT_EQ(rally_heading_x(5), 139);
    EXPECT_EQ(rally_heading_x(27), 139);
    EXPECT_EQ(rally_heading_x(-1), 251);
    EXPECT_EQ(rally_heading_x(33), 251);
}

TEST_F(RallyRaceTest, TheCountdownHoldsEveryCarThenTheyAccelerate) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    ASSERT_EQ(send(0, 1, 6), 0);
    ticks(kCountdownTicks);
    EXPECT_EQ(rally_countdown, 0);
    EXPECT_EQ(rally_x[0], 972);
    EXPECT_EQ(rally_speed[0], 0);
    EXPECT_EQ(rally_heading[0], 0);
    EXPECT_EQ(rally_input[0], 6);
    ticks(29);
    EXPECT_EQ(rally_speed[1], 9);
    ticks(1);
    EXPECT_EQ(rally_speed[1], 10);
    ticks(30);
    EXPECT_EQ(rally_speed[1], 10);
}

// Held left from the start: the first racing tick turns (the change of
// input set the steering phase), then every sixth.
TEST_F(RallyRaceTest, HeldSteeringTurnsAtOnceThenEverySixTicks) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    ASSERT_EQ(send(0, 1, 1), 0);
    ticks(kCountdownTicks);
    std::vector<int32_t> headings;
    for (int32_t i = 0; i < 13; ++i) {
        ticks(1);
        headings.push_back(rally_heading[0]);
    }
    EXPECT_EQ(headings, (std::vector<int32_t>{31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30, 29}));
}

// Input 3 brakes without steering; input 0 lets the car speed up again.
TEST_F(RallyRaceTest, InputThreeBrakesWithoutSteering) {
    ASSERT_NO_FATAL_FAILURE(place({{1000, 300, 10}, {1000, 600, 0}}));
    rally_scheduler_current_buttons[0] = 3;
    ticks(1);  // a fresh brake slows the car at once
    EXPECT_EQ(rally_speed[0], 6);
    ticks(6);
    EXPECT_EQ(rally_speed[0], 4);  // 6 + 2 from acceleration, then x 3/5
    EXPECT_EQ(rally_heading[0], 0);
}

TEST_F(RallyRaceTest, TheWorldsEdgeStopsACarAndHalvesItsSpeed) {
    ASSERT_NO_FATAL_FAILURE(place({{2527, 700, 10}, {1000, 600, 0}}));
    rally_motion_remainder_x[0] = 1700;
    ticks(1);
    EXPECT_EQ(rally_x[0], 2528);
    EXPECT_EQ(rally_speed[0], 5);
    EXPECT_EQ(rally_motion_remainder_x[0], 0);
    // A corner halves it twice.
    rally_x[0] = 32, rally_y[0] = 32, rally_heading[0] = 20, rally_speed[0] = 10;
    rally_motion_remainder_x[0] = -1700, rally_motion_remainder_y[0] = -1700;
    ticks(1);
    EXPECT_EQ(rally_x[0], 32);
    EXPECT_EQ(rally_y[0], 32);
    EXPECT_EQ(rally_speed[0], 2);
}

TEST_F(RallyRaceTest, CarsCollideAt48UnitsAndAContactCountsOnce) {
    // Standing cars (the acceleration lifts them to 1 only on the third
    // tick): 48 apart collide, 49 do not.
    ASSERT_NO_FATAL_FAILURE(place({{1000, 600, 0}, {1048, 600, 0}, {1400, 600, 0}, {1449, 600, 0}}));
    rally_heading[1] = rally_heading[2] = rally_heading[3] = 16;  // 2 and 3 keep their distance
    ticks(1);
    EXPECT_EQ((std::vector<int32_t>(rally_collision, rally_collision + 4)), (std::vector<int32_t>{1, 1, 0, 0}));
    ticks(9);
    EXPECT_EQ(rally_collision_sequence[0], 1);
    EXPECT_EQ(rally_collision_sequence[1], 1);
    // Nose to nose: each unit a car creeps forward takes it back, at half
    // its speed.
    EXPECT_EQ(rally_x[0], 1000);
    EXPECT_EQ(rally_x[1], 1048);
    EXPECT_EQ(rally_speed[0], 2);
    EXPECT_EQ(rally_car_word(0) >> 14, 1 + 2 + 4);  // collision, active, one contact
}

// Car 0 drives into the standing car 1 and goes back, shoving car 1 along
// by its step, into the reach of car 2 coming up behind it: that one goes
// back too, so no two cars are left touching.
TEST_F(RallyRaceTest, ACarPutBackIntoAnotherPutsThatOneBackToo) {
    ASSERT_NO_FATAL_FAILURE(place({{1000, 300, 10}, {1049, 300, 0}, {951, 300, 10}}));
    ticks(1);
    EXPECT_EQ(rally_x[2], 951);
    EXPECT_EQ((std::vector<int32_t>{rally_speed[0], rally_speed[1], rally_speed[2]}), (std::vector<int32_t>{5, 0, 5}));
    EXPECT_EQ((std::vector<int32_t>(rally_collision, rally_collision + 3)), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ((std::vector<int32_t>(rally_collision_sequence, rally_collision_sequence + 3)),
              (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(rally_state_hash(), 0x5a4c702du);
    ticks(599);
    EXPECT_EQ((std::vector<int32_t>{rally_x[0], rally_x[1], rally_x[2]}), (std::vector<int32_t>{1864, 1917, 1815}));
    EXPECT_EQ(rally_y[0], 300);
    EXPECT_EQ(rally_state_hash(), 0x24eb067eu);
}

// One tick of each kind of contact: only a car that drove into another
// (it moved, heading towards where the other stood) goes back, at half
// speed and with no leftover motion; a car driven into keeps its move, its
// speed and its leftover motion, and one slower than the car that drove
// into it is shoved along by that car's step. The car at (1000, 300)
// heading 0 at speed 10 with a remainder of 1700 moves two units, to
// (1002, 300).
TEST_F(RallyRaceTest, OnlyACarThatDroveIntoAnotherGoesBack) {
    using Where = std::tuple<int32_t, int32_t, int32_t, int32_t>;  // x, y, speed, remainder x
    const CarAt charging = {1000, 300, 10, 0, 1700};
    struct Row {
        const char *name;
        std::vector<CarAt> cars;
        std::vector<Where> after;
    };
    const Row rows[] = {
        // The front car, slower, steps to 1050, is shoved to 1052 and drives on.
        {"rear-end", {charging, {1049, 300, 2, 0, 1700}}, {{1000, 300, 5, 0}, {1052, 300, 2, 484}}},
        {"head-on", {charging, {1050, 300, 10, 16, -1700}}, {{1000, 300, 5, 0}, {1050, 300, 5, 0}}},
        {"into a standing car", {charging, {1050, 300, 0}}, {{1000, 300, 5, 0}, {1052, 300, 0, 0}}},
        // Car 1 drives into the standing car 2 (shoving it) and goes back,
        // into the reach of car 0, which drove into it and goes back too.
        {"pile-up",
         {charging, {1050, 300, 10, 0, 1700}, {1100, 300, 0}},
         {{1000, 300, 5, 0}, {1050, 300, 5, 0}, {1102, 300, 0, 0}}},
        // Car 1 cuts up and in, to (1001, 347); car 0 held its line.
        {"side by side", {charging, {1000, 349, 10, 28, 0, -1700}}, {{1002, 300, 10, 804}, {1000, 349, 5, 0}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(place(row.cars));
        ticks(1);
        std::vector<Where> after;
        for (size_t i = 0; i < row.cars.size(); ++i) {
            after.emplace_back(rally_x[i], rally_y[i], rally_speed[i], rally_motion_remainder_x[i]);
            EXPECT_EQ(rally_collision[i], 1) << "car " << i;
        }
        EXPECT_EQ(after, row.after);
        EXPECT_EQ(cars_within_reach(), 0);
    }
}

// Two cars at the end of the top straight, car 0 just behind car 2 (49 units
// apart), neither steering. Had both gone back at every contact, car 2
// could never get away: a contact every few ticks, each halving both
// speeds and clearing the leftover motion (98 contacts in 600 ticks, each
// car about 205 units on). Bumped from behind, car 2 keeps its move and
// its speed.
TEST_F(RallyRaceTest, ACarBumpedFromBehindPullsAway) {
    ASSERT_NO_FATAL_FAILURE(place({{1514, 315, 4, 30}, {200, 1300, 0}, {1556, 290, 4, 31}}));
    ticks(600);
    EXPECT_EQ(rally_collision_sequence[0], 1);
    EXPECT_EQ(rally_collision_sequence[2], 1);
    EXPECT_EQ((std::vector<int32_t>{rally_x[0], rally_y[0], rally_x[2], rally_y[2]}),
              (std::vector<int32_t>{2030, 102, 2056, 191}));
    EXPECT_GE(distance_from(0, 1514, 315), 500.0);
    EXPECT_GE(distance_from(2, 1556, 290), 500.0);
    EXPECT_EQ(rally_collision_sequence[1], 0);
}

// Nose to tail at full speed on the top straight, 49 units apart, the car
// behind with any leftover motion and either car at any point of its
// acceleration count: the pair touches at most twice in 600 ticks and both
// drive on at nearly full speed (888 units at most).
TEST_F(RallyRaceTest, CarsNoseToTailAtFullSpeedNeverLock) {
    for (int32_t remainder : {0, 600, 1200, 1700}) {
        for (int32_t behind : {0, 2, 4}) {
            for (int32_t ahead : {0, 2, 4}) {
                SCOPED_TRACE(testing::Message() << "remainder " << remainder << ", phases " << behind << "/" << ahead);
                ASSERT_NO_FATAL_FAILURE(place({{900, 300, 10, 0, remainder}, {949, 300, 10}}));
                rally_acceleration_phase[0] = behind;
                rally_acceleration_phase[1] = ahead;
                ticks(600);
                EXPECT_LE(rally_collision_sequence[0], 2);
                EXPECT_GE(rally_x[0] - 900, 870);
                EXPECT_GE(rally_x[1] - 949, 870);
            }
        }
    }
}

// Zones count only in order and only on the road; entering zone 3 after
// zone 2 completes a lap.
TEST_F(RallyRaceTest, CheckpointsCountInOrderOnTheRoad) {
    ASSERT_NO_FATAL_FAILURE(place({{1000, 600, 0}, {200, 1300, 0}}));
    auto visit = [](int32_t x, int32_t y) {
        rally_x[0] = x, rally_y[0] = y, rally_speed[0] = 0;
        ASSERT_EQ(rally_tick(), 1);
    };
    visit(790, 300);  // zone 3 first: nothing
    EXPECT_EQ(rally_checkpoint[0], 0);
    visit(2000, 450);
    EXPECT_EQ(rally_checkpoint[0], 1);
    visit(1900, 1080);
    visit(790, 300);  // zone 3 before zone 2: nothing
    EXPECT_EQ(rally_checkpoint[0], 2);
    visit(1280, 680);
    visit(790, 300);
    EXPECT_EQ(rally_lap[0], 1);
    EXPECT_EQ(rally_checkpoint[0], 0);
    // A corner of zone 0 is off the road: not counted.
    visit(1910, 580);
    EXPECT_EQ(rally_checkpoint[0], 0);
}

TEST_F(RallyRaceTest, CarsFinishingOnOneTickShareTheWin) {
    ASSERT_NO_FATAL_FAILURE(place({{700, 300, 0}, {700, 400, 0}, {1000, 800, 0}}));
    for (int32_t car = 0; car < 3; ++car) {
        rally_lap[car] = 2;
        rally_checkpoint[car] = 3;
    }
    ASSERT_EQ(send(0, 1, 2), 0);
    ticks(1);
    EXPECT_EQ(rally_phase, 1);
    rally_x[0] = rally_x[1] = 790;
    ticks(1);
    EXPECT_EQ(rally_phase, 2);
    EXPECT_EQ(rally_winner_mask, 3);
    EXPECT_EQ(rally_scheduler_seat_epoch(0), 2);  // the race's inputs end with it
    const uint32_t finished = rally_state_hash();
    EXPECT_EQ(rally_tick(), 0);
    EXPECT_EQ(send(2, 2, 1), 8);
    EXPECT_EQ(rally_state_hash(), finished);
}

TEST_F(RallyRaceTest, AStuckSchedulerIsADesync) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    rally_scheduler_tick = 2147483647;
    EXPECT_EQ(rally_tick(), 0);
    EXPECT_EQ(rally_desync, 1);
    EXPECT_EQ(rally_simulation_ticks, 0);
    ASSERT_EQ(rally_build_snapshot(0), kRallyViewWords);
    EXPECT_EQ(rally_snapshot_words[13], 1);
}

// Command 15, check by check: each refusal leaves the race as it was.
TEST_F(RallyRaceTest, CommandFifteenRefusesInOrder) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    ticks(1);
    const uint32_t before = rally_state_hash();
    struct Row {
        int32_t epoch, sequence, turn, seat, input, result;
    };
    const Row rows[] = {
        {1, 1, 18, 0, 7, 8},     // input outside 0..6, before anything else
        {1, 1, 18, 0, -1, 8},
        {1, 1, 18, 2, 1, 5},     // seat 2 of two cars
        {1, 1, 18, -1, 1, 5},
        {2, 1, 18, 0, 1, 7},     // another epoch
        {1, 0, 18, 0, 1, 7},     // sequence 0
        {1, 1, 13, 0, 1, 7},     // turn not a multiple of 6
        {1, 1, 12, 0, 1, 7},     // late: the scheduler is at tick 1
        {1, 1, 246, 0, 1, 7},    // beyond 240 ahead
    };
    for (const Row &r : rows) {
        EXPECT_EQ(rally_apply_input(r.epoch, r.sequence, r.turn, r.seat, r.input), r.result)
            << r.epoch << " " << r.sequence << " " << r.turn << " " << r.seat << " " << r.input;
    }
    EXPECT_EQ(rally_state_hash(), before);
    EXPECT_EQ(rally_apply_input(1, 4, 18, 1, 5), 0);
    EXPECT_EQ(rally_last_input, 5);
    EXPECT_EQ(rally_sequence[1], 4);
    EXPECT_EQ(rally_scheduled_input[1], 5);
    EXPECT_EQ(rally_apply_input(1, 4, 18, 1, 5), 0);  // an exact repeat
    EXPECT_EQ(rally_apply_input(1, 4, 24, 1, 5), 7);  // the same sequence for another turn
    EXPECT_EQ(rally_apply_input(1, 4, 18, 1, 5), 7);  // now refused for good
    rally_reset();
    EXPECT_EQ(rally_apply_input(1, 1, 18, 0, 1), 8);  // no race
}

// A phone that leaves stops steering its car at once and loses what it
// queued; back, it sends with the new epoch.
TEST_F(RallyRaceTest, ADisconnectZeroesTheInputAndDropsTheQueue) {
    ASSERT_EQ(rally_start_race(1, 3, 2, 1), 1);
    ASSERT_EQ(send(1, 1, 2), 0);
    ticks(12);
    ASSERT_EQ(rally_input[1], 2);
    ASSERT_EQ(send(1, 2, 6), 0);
    EXPECT_EQ(rally_seat_disconnect(1), 1);
    EXPECT_EQ(rally_input[1], 0);
    EXPECT_EQ(rally_epoch[1], 2);
    ticks(12);
    EXPECT_EQ(rally_input[1], 0);  // the queued 6 is gone
    EXPECT_EQ(send(1, 3, 1), 7);   // away: no input
    EXPECT_EQ(rally_seat_reconnect(1), 1);
    EXPECT_EQ(rally_epoch[1], 3);
    EXPECT_EQ(send(1, 1, 1), 0);  // the race's epoch is still the session's
    ticks(12);
    EXPECT_EQ(rally_input[1], 1);
    EXPECT_EQ(rally_seat_disconnect(2), 0);
    EXPECT_EQ(rally_seat_disconnect(-1), 0);
}

TEST_F(RallyRaceTest, TheViewIsTheRaceInFortyEightWords) {
    ASSERT_EQ(rally_start_race(9, 7, 3, 2), 1);
    ticks(70);
    ASSERT_EQ(rally_build_snapshot(1), kRallyViewWords);
    const int32_t *w = rally_snapshot_words;
    EXPECT_EQ((std::vector<int32_t>(w, w + 14)),
              (std::vector<int32_t>{3, 1, 84, 70, 9, 7, 3, 0, 12, 3, 0, static_cast<int32_t>(rally_state_hash()), 70, 0}));
    for (int32_t car = 0; car < 8; ++car) {
        EXPECT_EQ(w[14 + 4 * car], rally_x[car]);
        EXPECT_EQ(w[15 + 4 * car], rally_y[car]);
        EXPECT_EQ(w[16 + 4 * car], rally_car_word(car));
    }
    EXPECT_EQ(w[16], rally_heading[0] + 32 * 3 + 32768);  // speed 3 ten ticks after the countdown
    EXPECT_EQ(w[16 + 4 * 3], 0);
    EXPECT_EQ(w[46], 70);
    EXPECT_EQ(w[47], 2);
    EXPECT_EQ(rally_build_snapshot(3), 0);
    EXPECT_EQ(rally_snapshot_word_count, 0);
    EXPECT_EQ(rally_snapshot_hash(3, 5), 0u);
    EXPECT_EQ(rally_snapshot_hash(-1, 5), 0u);
}

}  // namespace
}  // namespace guest_test
