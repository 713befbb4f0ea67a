// Naval grid's presentation: the stages each shot plays through, the held
// game over, the ring of eight shots, the events it refuses, the host's
// aim and Fire, the refused shot that must not stay pending, and the tick's
// feed from the host's view.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "naval_view_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

class NavalPresent : public GuestCoreTest {
protected:
    int32_t revision_ = 1;
    int32_t shots_ = 0;

    void SetUp() override {
        GuestCoreTest::SetUp();
        naval_present_reset();
    }
    // The game as it stands after a shot (or, with shot count 0, a start),
    // at a new revision.
    int32_t event(int32_t game, int32_t count, int32_t shooter, int32_t target, int32_t outcome, int32_t phase,
                  bool reduced) {
        revision_ += 1;
        return naval_present_take_event(revision_, game, count, shooter, target, outcome, phase, 1 - shooter,
                                        phase == 2 ? shooter : -1, 12, 11, reduced ? 1 : 0);
    }
    // The first game is taken silently.
    void first_game(bool reduced = false) { ASSERT_EQ(event(1, 0, -1, -1, 0, 1, reduced), 1); }
    int32_t shot(int32_t shooter, int32_t target, int32_t outcome, bool reduced = false, int32_t phase = 1) {
        shots_ += 1;
        return event(1, shots_, shooter, target, outcome, phase, reduced);
    }
    // The stages seen tick by tick until the presentation idles, or for at
    // most `ticks` ticks; each run of one stage is one entry with its length.
    struct Run {
        int32_t stage, ticks;
        bool operator==(const Run &) const = default;
    };
    static std::vector<Run> play(int32_t ticks = 200) {
        std::vector<Run> runs;
        for (int32_t i = 0; i < ticks && naval_present_stage != kNavalStageIdle; ++i) {
            if (runs.empty() || runs.back().stage != naval_present_stage) runs.push_back({naval_present_stage, 0});
            runs.back().ticks += 1;
            naval_present_step();
        }
        return runs;
    }
};

TEST_F(NavalPresent, ReducedMotionPlaysEachShotOneTickAStage) {
    first_game(true);
    EXPECT_EQ(naval_present_stage, kNavalStageIdle);  // the first event is taken silently
    ASSERT_EQ(shot(0, 34, 1, true), 1);
    EXPECT_EQ(play(), (std::vector<Run>{{4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}}));

    ASSERT_EQ(shot(1, 7, 3, true), 1);  // a sunk ship
    EXPECT_EQ(play(), (std::vector<Run>{{4, 1}, {5, 1}, {8, 1}, {9, 1}, {10, 1}}));
}

TEST_F(NavalPresent, AHitPlaysEveryStageForItsLength) {
    first_game();
    ASSERT_EQ(shot(0, 34, 2), 1);
    EXPECT_EQ(naval_present_shooter, 0);
    EXPECT_EQ(naval_present_target, 34);
    EXPECT_EQ(naval_present_outcome, 2);
    EXPECT_EQ(play(), (std::vector<Run>{{4, 8}, {5, 4}, {7, 8}, {9, 4}, {10, 4}}));
    EXPECT_EQ(naval_present_ticks, 0);
}

TEST_F(NavalPresent, TheWinningShotHoldsAtGameOver) {
    first_game(true);
    ASSERT_EQ(shot(0, 99, 4, true, 2), 1);
    std::vector<Run> runs = play(30);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(std::vector<Run>(runs.begin(), runs.end() - 1),
              (std::vector<Run>{{4, 1}, {5, 1}, {8, 1}, {9, 1}, {10, 1}}));
    EXPECT_EQ(runs.back().stage, kNavalStageGameOver);  // held for the rest of the 30 ticks
    EXPECT_EQ(runs.back().ticks, 25);
    EXPECT_EQ(naval_present_winner, 0);

    // A new game ends the hold: it shows for six ticks, then idles.
    EXPECT_EQ(event(2, 0, -1, -1, 0, 1, false), 1);
    EXPECT_EQ(play(), (std::vector<Run>{{12, 6}}));
}

TEST_F(NavalPresent, ANinthQueuedShotEmptiesTheQueueAndIsRefused) {
    first_game();
    ASSERT_EQ(event(2, 0, -1, -1, 0, 1, false), 1);  // a new game plays stage 12 first
    ASSERT_EQ(naval_present_stage, kNavalStageNewGame);
    ASSERT_EQ(naval_present_submit_cell(40, 1), 1);  // fired while the new game shows
    EXPECT_EQ(naval_present_stage, kNavalStageNewGame);
    for (int32_t n = 1; n <= 8; ++n) {
        ASSERT_EQ(event(2, n, n % 2, n, 1, 1, false), 1) << n;
    }
    EXPECT_EQ(naval_present_queue_count, 8);
    EXPECT_EQ(naval_present_stage, kNavalStageNewGame);
    EXPECT_EQ(event(2, 9, 1, 9, 1, 1, false), 0);
    EXPECT_EQ(naval_present_queue_count, 0);
    EXPECT_EQ(naval_present_stage, kNavalStageIdle);
    EXPECT_EQ(naval_present_pending_cell, -1);
    // Its identity was taken all the same: the same shot again is stale.
    EXPECT_EQ(naval_present_take_event(revision_, 2, 9, 1, 9, 1, 1, 0, -1, 12, 12, 0), 0);
}

// The screen keeps pace: shots waiting behind the one playing hurry it to
// a tick a stage, and of them only the newest plays, in full.
TEST_F(NavalPresent, WaitingShotsHurryThePlayingOneAndOnlyTheNewestPlays) {
    first_game();
    ASSERT_EQ(shot(0, 11, 1), 1);
    ASSERT_EQ(shot(1, 22, 2), 1);
    ASSERT_EQ(shot(0, 33, 3), 1);
    EXPECT_EQ(naval_present_queue_count, 2);
    std::vector<int32_t> targets;
    std::vector<Run> runs;
    for (int32_t i = 0; i < 200 && naval_present_stage != kNavalStageIdle; ++i) {
        if (naval_present_stage == kNavalStageFlight && naval_present_ticks == 1) {
            targets.push_back(naval_present_target);
        }
        if (runs.empty() || runs.back().stage != naval_present_stage) runs.push_back({naval_present_stage, 0});
        runs.back().ticks += 1;
        naval_present_step();
    }
    EXPECT_EQ(targets, (std::vector<int32_t>{11, 33}));
    EXPECT_EQ(runs, (std::vector<Run>{{4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}, {4, 8}, {5, 4}, {8, 12}, {9, 4},
                                      {10, 4}}));
}

TEST_F(NavalPresent, StaleAndMalformedEventsAreRefused) {
    first_game();
    ASSERT_EQ(shot(0, 5, 1), 1);
    int32_t r = revision_;
    // The same revision, game and shot count; an older revision; a lower count.
    EXPECT_EQ(naval_present_take_event(r, 1, 1, 0, 5, 1, 1, 1, -1, 12, 12, 0), 0);
    EXPECT_EQ(naval_present_take_event(r - 1, 1, 2, 1, 6, 1, 1, 0, -1, 12, 12, 0), 0);
    EXPECT_EQ(naval_present_take_event(r + 1, 1, 0, 1, 6, 1, 1, 0, -1, 12, 12, 0), 0);
    // No game number, a negative revision or shot count.
    EXPECT_EQ(naval_present_take_event(r + 1, 0, 2, 1, 6, 1, 1, 0, -1, 12, 12, 0), 0);
    EXPECT_EQ(naval_present_take_event(-1, 1, 2, 1, 6, 1, 1, 0, -1, 12, 12, 0), 0);
    EXPECT_EQ(naval_present_take_event(r + 1, 1, -1, 1, 6, 1, 1, 0, -1, 12, 12, 0), 0);
    // A newer shot that makes no sense: seat 2, a cell off the sea, outcome 0.
    const int32_t bad[][3] = {{2, 6, 1}, {1, 100, 1}, {1, -1, 1}, {1, 6, 0}, {1, 6, 5}};
    int32_t count = 1;
    for (const auto &b : bad) {
        count += 1;
        EXPECT_EQ(naval_present_take_event(r + count, 1, count, b[0], b[1], b[2], 1, 0, -1, 12, 12, 0), 0)
            << b[0] << " " << b[1] << " " << b[2];
    }
    EXPECT_EQ(naval_present_queue_count, 0);
    EXPECT_EQ(naval_present_target, 5);  // still the shot that was taken
}

TEST_F(NavalPresent, TheHostsAimAndFire) {
    first_game();
    EXPECT_EQ(naval_present_aim(100), 0);
    EXPECT_EQ(naval_present_aim(-1), 0);
    ASSERT_EQ(naval_present_aim(42), 1);
    EXPECT_EQ(naval_present_selected_cell, 42);
    EXPECT_EQ(naval_selected_column(), 2);
    EXPECT_EQ(naval_selected_row(), 4);
    EXPECT_EQ(play(), (std::vector<Run>{{1, 4}}));  // the aim shows, then idles
    EXPECT_EQ(naval_present_selected_cell, 42);     // the pick stays

    EXPECT_EQ(naval_present_submit_cell(42, 0), 0);
    EXPECT_EQ(naval_present_submit_cell(100, 1), 0);
    ASSERT_EQ(naval_present_submit_cell(42, 1), 1);
    EXPECT_EQ(naval_present_pending_cell, 42);
    EXPECT_EQ(naval_present_pending_sequence, 1);
    EXPECT_EQ(play(20), (std::vector<Run>{{2, 4}, {3, 16}}));  // waiting is not timed
    // While the shot is pending, neither another aim nor another shot.
    EXPECT_EQ(naval_present_aim(43), 0);
    EXPECT_EQ(naval_present_submit_cell(43, 1), 0);
    // The shot comes back and plays; the pick and the pending shot are gone.
    ASSERT_EQ(shot(0, 42, 1), 1);
    EXPECT_EQ(naval_present_stage, kNavalStageFlight);
    EXPECT_EQ(naval_present_pending_cell, -1);
    EXPECT_EQ(naval_present_pending_sequence, -1);
    EXPECT_EQ(naval_present_selected_cell, -1);
    EXPECT_EQ(naval_selected_column(), -1);
}

TEST_F(NavalPresent, AShotArrivingWhileAimingClearsTheAim) {
    first_game();
    ASSERT_EQ(naval_present_aim(42), 1);
    naval_present_step();
    ASSERT_EQ(shot(1, 17, 2), 1);  // the opponent's shot
    EXPECT_EQ(naval_present_stage, kNavalStageFlight);
    EXPECT_EQ(naval_present_ticks, 1);
    EXPECT_EQ(naval_present_selected_cell, -1);
    EXPECT_EQ(naval_present_shooter, 1);
}

// The host may pick and fire while the opponent's shot still plays: the
// shot plays to its end, and the host's own shot, once it comes back, plays
// after it.
TEST_F(NavalPresent, TheHostsAimAndFireWaitBehindAPlayingShot) {
    first_game(true);
    ASSERT_EQ(shot(1, 17, 2, true), 1);
    naval_present_step();
    ASSERT_EQ(naval_present_stage, kNavalStageImpact);
    ASSERT_EQ(naval_present_aim(42), 1);
    ASSERT_EQ(naval_present_submit_cell(42, 2), 1);
    EXPECT_EQ(naval_present_stage, kNavalStageImpact);
    EXPECT_EQ(naval_present_pending_cell, 42);
    ASSERT_EQ(shot(0, 42, 1, true), 1);
    EXPECT_EQ(naval_present_queue_count, 1);
    EXPECT_EQ(play(), (std::vector<Run>{{5, 1}, {7, 1}, {9, 1}, {10, 1}, {4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}}));
    EXPECT_EQ(naval_present_target, 42);
    EXPECT_EQ(naval_present_pending_cell, -1);
}

// The host fires while the opponent's shot still plays, and the opponent
// fires back before the host's shot has started playing (a slow frame rate
// and a quick phone): on its next turn the host can aim and fire again,
// since its last shot is in the game; the screen hurries the shot playing
// and then plays the newest, the host's new shot: the ones between are past.
TEST_F(NavalPresent, AShotTakenByTheGameIsNoLongerPendingWhileItWaitsToPlay) {
    first_game();
    ASSERT_EQ(shot(1, 17, 2), 1);
    ASSERT_EQ(naval_present_stage, kNavalStageFlight);
    ASSERT_EQ(naval_present_aim(42), 1);
    ASSERT_EQ(naval_present_submit_cell(42, 2), 1);
    EXPECT_EQ(naval_present_pending_cell, 42);  // on its way to the game
    EXPECT_EQ(naval_present_host_shot_waiting(), 1);
    ASSERT_EQ(shot(0, 42, 1), 1);  // the game took it; it waits to play
    EXPECT_EQ(naval_present_pending_cell, -1);
    EXPECT_EQ(naval_present_pending_sequence, -1);
    EXPECT_EQ(naval_present_host_shot_waiting(), 1);
    ASSERT_EQ(shot(1, 18, 1), 1);  // the opponent's reply, queued too
    EXPECT_EQ(naval_present_queue_count, 2);
    EXPECT_EQ(naval_present_stage, kNavalStageFlight);  // the first shot still plays

    ASSERT_EQ(naval_present_aim(43), 1);
    ASSERT_EQ(naval_present_submit_cell(43, 4), 1);
    ASSERT_EQ(shot(0, 43, 2), 1);
    EXPECT_EQ(naval_present_pending_cell, -1);
    std::vector<int32_t> played;
    for (int32_t i = 0; i < 400 && naval_present_stage != kNavalStageIdle; ++i) {
        bool starts = naval_present_stage == kNavalStageFlight && naval_present_ticks == 1;
        if (starts) played.push_back(naval_present_target);
        naval_present_step();
    }
    EXPECT_EQ(played, (std::vector<int32_t>{17, 43}));
    EXPECT_EQ(naval_present_host_shot_waiting(), 0);
}

// A refused shot never comes back as an event: its answer lets it go, and
// the next shot can be fired. An accepted one, or an answer for another
// sequence, keeps it.
TEST_F(NavalPresent, ARefusedShotIsNoLongerPending) {
    first_game();
    ASSERT_EQ(naval_present_submit_cell(42, 3), 1);
    naval_present_ack(2, 0);
    EXPECT_EQ(naval_present_pending_cell, 42);
    naval_present_ack(3, 1);
    EXPECT_EQ(naval_present_pending_cell, 42);
    EXPECT_EQ(naval_present_stage, kNavalStageFiring);
    naval_present_ack(3, 0);
    EXPECT_EQ(naval_present_pending_cell, -1);
    EXPECT_EQ(naval_present_pending_sequence, -1);
    EXPECT_EQ(naval_present_stage, kNavalStageIdle);
    EXPECT_EQ(naval_present_submit_cell(43, 3), 1);

    // Refused while another shot plays: the playing shot goes on.
    ASSERT_EQ(shot(1, 17, 1), 1);
    ASSERT_EQ(naval_present_submit_cell(44, 2), 1);
    naval_present_ack(2, 0);
    EXPECT_EQ(naval_present_pending_cell, -1);
    EXPECT_EQ(naval_present_stage, kNavalStageFlight);
}

TEST_F(NavalPresent, ResetClearsEverything) {
    first_game();
    ASSERT_EQ(shot(0, 5, 1), 1);
    ASSERT_EQ(shot(1, 6, 1), 1);
    naval_present_reset();
    EXPECT_EQ(naval_present_stage, 0);
    EXPECT_EQ(naval_present_ticks, 0);
    EXPECT_EQ(naval_present_has_identity, 0);
    EXPECT_EQ(naval_present_last_revision, -1);
    EXPECT_EQ(naval_present_last_reset, -1);
    EXPECT_EQ(naval_present_last_sequence, -1);
    EXPECT_EQ(naval_present_queue_count, 0);
    EXPECT_EQ(naval_present_shooter, -1);
    EXPECT_EQ(naval_present_target, -1);
    EXPECT_EQ(naval_present_pending_cell, -1);
    EXPECT_EQ(naval_present_selected_cell, -1);
    // A lower revision of a new session is taken again, silently.
    EXPECT_EQ(naval_present_take_event(1, 1, 0, -1, -1, 0, 1, 0, -1, 12, 12, 0), 1);
    EXPECT_EQ(naval_present_stage, 0);
}

// The tick feeds the host's view of the running game: seat 0's words, its
// own remaining count first; nothing while another game is selected or no
// naval game exists.
TEST_F(NavalPresent, TheTickTakesTheHostsView) {
    NavalView view;
    view.last_shot(3, 1, 27, 2);
    view.current() = 0;
    view.own_remaining() = 11;
    view.enemy_remaining() = 10;
    install_naval_view(view);
    session::revision = 9;
    selected_game = 4;
    naval_tick();
    EXPECT_EQ(naval_present_has_identity, 0);
    selected_game = 5;
    naval_view().phase() = 0;
    naval_tick();
    EXPECT_EQ(naval_present_has_identity, 0);
    naval_view().phase() = 1;
    naval_tick();
    EXPECT_EQ(naval_present_has_identity, 1);
    EXPECT_EQ(naval_present_last_revision, 9);
    EXPECT_EQ(naval_present_last_sequence, 3);
    EXPECT_EQ(naval_present_stage, 0);

    naval_view().last_shot(4, 0, 55, 4);
    naval_view().phase() = 2;
    naval_view().winner() = 0;
    naval_view().enemy_remaining() = 0;
    session::revision = 10;
    naval_tick();
    EXPECT_EQ(naval_present_stage, kNavalStageFlight);
    EXPECT_EQ(naval_present_shooter, 0);
    EXPECT_EQ(naval_present_target, 55);
    EXPECT_EQ(naval_present_outcome, 4);
    EXPECT_EQ(naval_present_phase, 2);
    EXPECT_EQ(naval_present_winner, 0);
    EXPECT_EQ(naval_present_own_remaining, 11);
    EXPECT_EQ(naval_present_enemy_remaining, 0);
    naval_tick();  // nothing new
    EXPECT_EQ(naval_present_queue_count, 0);
}

}  // namespace
}  // namespace guest_test
