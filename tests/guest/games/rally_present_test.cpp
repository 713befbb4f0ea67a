// Overhead rally's presentation against a race set by hand: no cues at a
// first observation, a rematch cueing every car, cue priorities, collision
// sequences wrapping, places with ties, reduced motion cutting the winner's
// pulse, and the host's pressed input shown until the race catches up.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "rally_screen_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

class RallyPresentTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_present_reset(0);
        rally_race_by_hand(3);
    }
    static void observe() {
        rally_next_tick();
        ASSERT_EQ(rally_present_update(), 1);
    }
    static void step(int32_t ticks) {
        for (int32_t t = 0; t < ticks; ++t) rally_presentation_step();
    }
};

TEST_F(RallyPresentTest, FirstObservationSetsPlacesWithoutCues) {
    EXPECT_EQ(rally_present_update(), 1);
    for (int32_t car = 0; car < 8; ++car) EXPECT_EQ(rally_presentation_event_stage[car], 0) << car;
    // Car 2 is furthest along the top straight toward zone 0.
    EXPECT_EQ(rally_presentation_positions[2], 1);
    EXPECT_EQ(rally_presentation_positions[1], 2);
    EXPECT_EQ(rally_presentation_positions[0], 3);
    EXPECT_EQ(rally_presentation_positions[3], 0);
    EXPECT_EQ(rally_present_status(0), kRallyStatusRacing);
    // The same race not advanced is not observed again.
    EXPECT_EQ(rally_present_update(), 0);
}

TEST_F(RallyPresentTest, NewRacesAndRematches) {
    struct Case {
        const char *name;
        int32_t seed, epoch, phase_before;
        int32_t cue;  // on every car after the new race's first observation
    } cases[] = {
        {"rematch: finished, then racing again with the same seed", 7, 1, 2, kRallyCueRematch},
        {"a new seed is a new race, no cue", 8, 1, 1, kRallyCueNone},
        {"a new epoch is a new race, no cue", 7, 2, 1, kRallyCueNone},
    };
    for (const Case &c : cases) {
        rally_present_reset(0);
        rally_race_by_hand(3);
        rally_phase = c.phase_before;
        rally_winner_mask = c.phase_before == 2 ? 1 : 0;
        ASSERT_EQ(rally_present_update(), 1) << c.name;
        rally_race_by_hand(3, c.seed, c.epoch, 0);  // the tick count starts again
        rally_set_car(1, {2000, 500, 8, 10, 0, 1, 0, 0});
        ASSERT_EQ(rally_present_update(), 1) << c.name;
        for (int32_t car = 0; car < 3; ++car) EXPECT_EQ(rally_presentation_event_stage[car], c.cue) << c.name;
        EXPECT_EQ(rally_presentation_finish_observed, 0) << c.name;
        EXPECT_EQ(rally_presentation_positions[1], 1) << c.name;
    }
    // An older epoch is refused.
    rally_session_epoch = 1;
    rally_next_tick();
    EXPECT_EQ(rally_present_update(), 0);
}

TEST_F(RallyPresentTest, CuePrioritiesDecideWhichCueShows) {
    rally_present_update();
    // A bump (90) begins; a checkpoint (70) during it is dropped.
    rally_collision_sequence[0] = 1;
    observe();
    EXPECT_EQ(rally_presentation_event_stage[0], kRallyCueBump);
    EXPECT_EQ(rally_present_collision_active(0), 1);
    step(10);
    rally_checkpoint[0] = 1;
    observe();
    EXPECT_EQ(rally_presentation_event_stage[0], kRallyCueBump);
    EXPECT_EQ(rally_presentation_event_age[0], 10);
    // Once the bump has run its 36 ticks, the car shows what it does.
    step(26);
    EXPECT_EQ(rally_presentation_event_stage[0], 0);
    EXPECT_EQ(rally_present_collision_active(0), 0);
    // A lap (80) gives way to the finish (100), which shows on every car.
    rally_lap[1] = 1, rally_checkpoint[1] = 0;
    observe();
    EXPECT_EQ(rally_presentation_event_stage[1], kRallyCueNextLap);
    rally_phase = 2, rally_winner_mask = 0b010;
    observe();
    for (int32_t car = 0; car < 3; ++car) EXPECT_EQ(rally_presentation_event_stage[car], kRallyCueFinished) << car;
    EXPECT_EQ(rally_finish_ticks(1), 72);
    EXPECT_EQ(rally_finish_ticks(0), 0);
    EXPECT_EQ(rally_present_status(0), kRallyCueFinished);
}

TEST_F(RallyPresentTest, CollisionSequencesCountContactsAcrossTheWrap) {
    struct Case {
        int32_t from, to, counted;
    } cases[] = {{32767, 0, 1}, {5, 8, 3}, {8, 5, 0}, {0, 16384, 0}, {0, 16383, 16383}};
    for (const Case &c : cases) {
        rally_present_reset(0);
        rally_race_by_hand(2);
        rally_collision_sequence[0] = c.from;
        rally_present_update();
        rally_collision_sequence[0] = c.to;
        observe();
        EXPECT_EQ(rally_presentation_collision_count[0], c.counted) << c.from << " -> " << c.to;
        EXPECT_EQ(rally_presentation_event_stage[0], c.counted > 0 ? kRallyCueBump : 0) << c.from << " -> " << c.to;
    }
}

TEST_F(RallyPresentTest, PlacesRankProgressWithTheLowerSeatAheadOnTies) {
    rally_set_car(0, {1500, 300, 0, 10, 1, 0, 0, 0});
    rally_set_car(1, {1500, 300, 0, 10, 1, 0, 0, 0});  // the same progress as car 0
    rally_set_car(2, {2000, 900, 8, 10, 0, 1, 0, 0});  // a lap behind
    rally_present_update();
    EXPECT_EQ(rally_present_place(0), 1);
    EXPECT_EQ(rally_present_place(1), 2);
    EXPECT_EQ(rally_present_place(2), 3);
    // Car 2 completes its lap and passes both: it moves up, they are passed.
    rally_set_car(2, {1600, 300, 0, 10, 1, 0, 0, 0});
    observe();
    EXPECT_EQ(rally_present_place(2), 1);
    EXPECT_EQ(rally_presentation_event_stage[2], kRallyCueNextLap);  // the lap outranks moving up
    EXPECT_EQ(rally_presentation_event_stage[0], kRallyCuePassed);
    EXPECT_EQ(rally_presentation_positions[1], 3);
}

// One running order for every screen: the race's places go to the phones
// in its view (words 48 + car), and the host's presentation and panel give
// the same ones from their copies: further round (laps, then checkpoints,
// then the way toward the next zone) is ahead, the lower seat on equal
// progress; once decided, the winners share first place and the car behind
// them is third.
TEST_F(RallyPresentTest, EveryScreenHasTheRacesOwnPlaces) {
    struct Case {
        const char *name;
        std::vector<RallyCar> cars;
        int32_t winners;
        std::vector<int32_t> places;
    };
    const Case cases[] = {
        {"the grid: farther along the top straight",
         {{1084, 280, 0, 0, 0, 0, 0, 0}, {860, 280, 0, 0, 0, 0, 0, 0}, {972, 336, 0, 0, 0, 0, 0, 0}},
         0,
         {1, 3, 2}},
        {"a checkpoint outranks the way to it",
         {{2400, 300, 0, 10, 0, 0, 0, 0}, {2300, 500, 8, 10, 0, 1, 0, 0}, {2350, 400, 0, 10, 0, 0, 0, 0}},
         0,
         {2, 1, 3}},
        {"a lap outranks checkpoints",
         {{1200, 1200, 16, 10, 0, 3, 0, 0}, {900, 300, 0, 10, 1, 0, 0, 0}, {800, 300, 0, 10, 0, 2, 0, 0}},
         0,
         {2, 1, 3}},
        {"equal progress: the lower seat is ahead",
         {{1500, 300, 0, 10, 1, 0, 0, 0}, {1500, 300, 0, 10, 1, 0, 0, 0}, {1500, 300, 0, 10, 1, 0, 0, 0}},
         0,
         {1, 2, 3}},
        {"two winners share first",
         {{1000, 300, 0, 10, 3, 0, 0, 0}, {1900, 900, 0, 10, 2, 3, 0, 0}, {1040, 300, 0, 10, 3, 0, 0, 0}},
         0b101,
         {1, 3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rally_present_reset(0);
        rally_race_by_hand(3);
        for (int32_t car = 0; car < 3; ++car) rally_set_car(car, c.cars[static_cast<size_t>(car)]);
        if (c.winners != 0) rally_phase = 2, rally_winner_mask = c.winners;
        ASSERT_EQ(rally_present_update(), 1);
        rally_scene_stage(0, 0);
        ASSERT_EQ(rally_build_snapshot(1), kRallyViewWords);
        for (int32_t car = 0; car < 8; ++car) {
            const int32_t place = car < 3 ? c.places[static_cast<size_t>(car)] : 0;
            EXPECT_EQ(rally_race_place(car), place) << car;
            EXPECT_EQ(rally_snapshot_words[48 + car], place) << car;
            EXPECT_EQ(rally_present_place(car), place) << car;
            EXPECT_EQ(rally_scene_place(car), place) << car;
        }
    }
}

TEST_F(RallyPresentTest, ReducedMotionCutsTheWinnersPulse) {
    rally_present_update();
    rally_phase = 2, rally_winner_mask = 1;
    observe();
    step(20);
    EXPECT_EQ(rally_finish_ticks(0), 52);
    rally_presentation_set_reduced_motion(1);
    EXPECT_EQ(rally_finish_ticks(0), 12);
    EXPECT_EQ(rally_presentation_event_duration[0], 12);
    EXPECT_EQ(rally_present_lean(0), 0);
    step(12);
    EXPECT_EQ(rally_finish_ticks(0), 0);
}

TEST_F(RallyPresentTest, AnIntentShowsAtOnceUntilTheRaceTakesIt) {
    rally_present_update();
    rally_presentation_set_intent(0, 5);  // left and brake
    EXPECT_EQ(rally_present_shown_input(0), 5);
    EXPECT_EQ(rally_present_status(0), kRallyStatusBraking);
    EXPECT_EQ(rally_present_steer(0), -1);
    EXPECT_EQ(rally_present_lean(0), -5);
    EXPECT_EQ(rally_present_skid(0), 1);
    observe();  // the race has not applied it yet
    EXPECT_EQ(rally_presentation_intent_active[0], 1);
    rally_input[0] = 5;
    observe();
    EXPECT_EQ(rally_presentation_intent_active[0], 0);
    EXPECT_EQ(rally_present_shown_input(0), 5);
    // An intent the race already has is not held; a bad one is ignored.
    rally_presentation_set_intent(0, 5);
    EXPECT_EQ(rally_presentation_intent_active[0], 0);
    rally_presentation_set_intent(0, 7);
    rally_presentation_set_intent(8, 1);
    EXPECT_EQ(rally_present_shown_input(0), 5);
}

TEST_F(RallyPresentTest, LeavingTheRoadCuesOnceAndShowsWhileOff) {
    rally_present_update();
    rally_set_car(0, {760, 470, 8, 10, 0, 0, 0, 0});  // 170 below the top straight
    observe();
    EXPECT_EQ(rally_presentation_event_stage[0], kRallyCueOffRoad);
    EXPECT_EQ(rally_present_skid(0), 1);
    step(36);
    observe();
    EXPECT_EQ(rally_presentation_event_stage[0], 0);
    EXPECT_EQ(rally_present_status(0), kRallyCueOffRoad);
}

}  // namespace
}  // namespace guest_test
