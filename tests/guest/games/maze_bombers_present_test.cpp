// Maze bombers' host view and presentation: the scene taken from seat 0's
// view (and the waiting scene without one), its hash, and the animations a
// change between two views starts: walks, jumps, hits and fade-outs, plants,
// blasts, the end of a game and a new one.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/lockstep.h"
#include "maze_view_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

class MazePresent : public GuestCoreTest {
protected:
    MazeView view;
    int32_t revision_ = 10;

    void SetUp() override {
        GuestCoreTest::SetUp();
        maze_present_reset();
    }
    void TearDown() override {
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
    // The tick's refresh and apply of the current view at the next revision
    // (or `skip` revisions later).
    int32_t show(bool reduced = false, int32_t skip = 0) {
        install_maze_view(view);
        revision_ += 1 + skip;
        session::revision = revision_;
        maze_refresh_host_view();
        return maze_present_apply(revision_, maze_scene_hash(), reduced ? 1 : 0);
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) maze_present_tick();
    }
    // How many ticks a counter stays above 0, read after each tick.
    static int32_t ticks_running(const int32_t &counter) {
        int32_t n = 0;
        while (counter > 0 && n < 200) {
            maze_present_tick();
            n += 1;
        }
        return n;
    }
};

TEST_F(MazePresent, StartOfSeedOneHashesToTheGoldenScene) {
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(static_cast<uint32_t>(maze_scene_hash()), 0xae29a519u);
    EXPECT_EQ(maze_scene_ready, 1);
    EXPECT_EQ(maze_scene_waiting, 0);
    EXPECT_EQ(maze_scene_viewer, 0);
    EXPECT_EQ(maze_scene_next_turn, 2);
    EXPECT_EQ(maze_scene_last_turn, 1);
    EXPECT_EQ(maze_scene_crates[3], 234);
    EXPECT_EQ(maze_scene_bombs[0], -1);
    // The first view is taken as it stands: nobody walks, nothing is planted.
    EXPECT_EQ(maze_present_draw_x(1), 7.0f);
    EXPECT_EQ(maze_present_facing[1], 3);
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(maze_present_plant_ticks[slot], 0);
}

TEST_F(MazePresent, TheRealStartOfSeedOneShowsTheSameScene) {
    lockstep::session_epoch = 1;
    ASSERT_EQ(maze_start(1, 3, 2), 1);
    set_connected_seats(2);
    app::game_started = 1;
    maze_refresh_host_view();
    EXPECT_EQ(maze_scene_ready, 1);
    EXPECT_EQ(static_cast<uint32_t>(maze_scene_hash()), 0xae29a519u);
}

// A player whose phone has gone keeps the arena on the host's screen: the
// game's own players decide, not who is connected.
TEST_F(MazePresent, BeforeTheGameStartsTheSceneWaitsOnAnEmptyArena) {
    install_maze_view(view);
    set_connected_seats(1);
    maze_refresh_host_view();
    EXPECT_EQ(maze_scene_ready, 1);
    EXPECT_EQ(maze_scene_waiting, 0);

    app::game_started = 0;
    maze_seed = 5, maze_active_mask = 3;
    maze_refresh_host_view();
    EXPECT_EQ(maze_scene_waiting, 1);
    EXPECT_EQ(maze_scene_ready, 0);
    EXPECT_EQ(maze_scene_phase, 1);
    EXPECT_EQ(maze_scene_seed, 5);
    EXPECT_EQ(maze_scene_last_turn, maze_scene_next_turn - 1);
    EXPECT_EQ(maze_scene_next_turn, shell::lockstep_get_next_commit_turn());
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(maze_scene_crates[i] | maze_scene_flames[i], 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(maze_scene_players[i] | maze_scene_bombs[i], 0);
}

TEST_F(MazePresent, TheHostsLatchShowsAsThePressedControls) {
    const int32_t cases[][3] = {{0, 0, 0}, {3, 3, 0}, {8, 0, 1}, {12, 4, 1}, {5, 0, 0}, {15, 0, 1}};
    for (const auto &c : cases) {
        app::maze_latched_input = c[0];
        maze_refresh_host_view();
        EXPECT_EQ(maze_scene_pressed_direction, c[1]) << c[0];
        EXPECT_EQ(maze_scene_pressed_bomb, c[2]) << c[0];
    }
}

TEST_F(MazePresent, AnOlderOrSameRevisionIsNotTaken) {
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_apply(revision_, maze_scene_hash(), 0), 0);
    EXPECT_EQ(maze_present_apply(revision_ - 3, maze_scene_hash(), 0), 0);
    EXPECT_EQ(maze_present_last_revision, revision_);
}

TEST_F(MazePresent, AOneCellStepWalksOverSixTicksWithTwoWalkFrames) {
    ASSERT_EQ(show(), 1);
    view.put(0, 2, 1, 1, true);
    ASSERT_EQ(show(), 1);
    std::vector<float> xs;
    std::vector<int32_t> frames;
    for (int32_t t = 0; t < 7; ++t) {
        xs.push_back(maze_present_draw_x(0));
        frames.push_back(maze_present_player_frame(0));
        maze_present_tick();
    }
    const float expected[] = {1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.0f};
    for (size_t t = 0; t < xs.size(); ++t) EXPECT_NEAR(xs[t], expected[t], 1e-5) << t;
    EXPECT_EQ(frames, (std::vector<int32_t>{3, 4, 3, 5, 3, 3, 3}));
    EXPECT_EQ(maze_present_step[0], 1);
}

TEST_F(MazePresent, WithReducedMotionAWalkTakesThreeTicksOnFrameZero) {
    ASSERT_EQ(show(true), 1);
    view.put(0, 1, 2, 2, true);
    ASSERT_EQ(show(true), 1);
    std::vector<float> ys;
    for (int32_t t = 0; t < 4; ++t) {
        ys.push_back(maze_present_draw_y(0));
        EXPECT_EQ(maze_present_player_frame(0), 2 * 3) << t;
        maze_present_tick();
    }
    EXPECT_EQ(ys, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.0f}));
}

TEST_F(MazePresent, APlayerJumpsWhenTheStepCannotBeAWalk) {
    struct Case {
        const char *what;
        int32_t x, y;
        bool moving;
        int32_t skip;
    };
    const Case cases[] = {
        {"two cells at once", 3, 1, true, 0},
        {"a revision skipped", 2, 1, true, 1},
        {"not marked moving", 2, 1, false, 0},
    };
    for (const Case &c : cases) {
        maze_present_reset();
        view = MazeView();
        ASSERT_EQ(show(), 1);
        view.put(0, c.x, c.y, 1, c.moving);
        ASSERT_EQ(show(false, c.skip), 1);
        EXPECT_EQ(maze_present_move_ticks[0], 0) << c.what;
        EXPECT_EQ(maze_present_draw_x(0), static_cast<float>(c.x)) << c.what;
    }
}

TEST_F(MazePresent, AHitPlaysTenTicksThenTheFadeOutTwentyFour) {
    ASSERT_EQ(show(), 1);
    view.put(1, 7, 1, 3, false, false);
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_hit_ticks[1], 1);
    EXPECT_EQ(ticks_running(maze_present_hit_ticks[1]), 10);
    EXPECT_EQ(maze_present_eliminate_ticks[1], 1);
    EXPECT_EQ(ticks_running(maze_present_eliminate_ticks[1]), 24);

    // Out already at the first view: no hit, no fade-out.
    maze_present_reset();
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_hit_ticks[1], 0);
    EXPECT_EQ(maze_present_eliminate_ticks[1], 0);
}

TEST_F(MazePresent, OnlyAFreeSlotTurningLivePlantsABomb) {
    ASSERT_EQ(show(), 1);
    // A slot never used holds -1, which is not a bomb, whatever its bits.
    EXPECT_EQ(maze_bomb_live_of(-1), 0);
    view.bomb(2) = MazeView::bomb_word(1, 7, 1, 17);
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_plant_ticks[2], 1);
    EXPECT_EQ(maze_present_plant_owner[2], 1);
    EXPECT_EQ(maze_present_plant_ticks[0], 0);
    std::vector<int32_t> stages;
    for (int32_t t = 0; t < 19; ++t) {
        stages.push_back(maze_present_plant_stage(2));
        maze_present_tick();
        if (t == 3) {
            // The bomb stays live a step later: the animation goes on.
            view.bomb(2) = MazeView::bomb_word(1, 7, 1, 15);
            ASSERT_EQ(show(), 1);
        }
    }
    // Small for 6 ticks, large for 6, normal for 6, then at rest.
    std::vector<int32_t> expected;
    for (int32_t s : {0, 1, 2}) expected.insert(expected.end(), 6, s);
    expected.push_back(3);
    EXPECT_EQ(stages, expected);
}

TEST_F(MazePresent, ANewGameAfterEmptySlotsPlantsNothing) {
    // The waiting scene shows slots of word 0; the game's start brings the
    // never-used word -1, which must not read as four fresh bombs.
    maze_refresh_host_view();
    ASSERT_EQ(maze_present_apply(revision_, maze_scene_hash(), 0), 1);
    ASSERT_EQ(show(), 1);
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(maze_present_plant_ticks[slot], 0) << slot;
}

TEST_F(MazePresent, ABlastStaysShownForItsWholeAnimation) {
    ASSERT_EQ(show(), 1);
    view.flame(3, 1), view.flame(4, 1), view.flame(3, 2);
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_blast_ticks, 1);
    // The flames are gone from the next step's view.
    view.flames(1) = 0, view.flames(2) = 0;
    ASSERT_EQ(show(), 1);
    ticks(22);
    EXPECT_EQ(maze_present_shown_flames(1), 0b11000);
    EXPECT_EQ(maze_present_shown_flames(2), 0b1000);
    ticks(2);
    EXPECT_EQ(maze_present_blast_ticks, 0);
    EXPECT_EQ(maze_present_shown_flames(1), 0);
    EXPECT_EQ(maze_present_blast_rows[1], 0);
}

TEST_F(MazePresent, TheEndAndANewGameStartTheirAnimations) {
    ASSERT_EQ(show(), 1);
    view.put(0, 2, 1, 1, true);
    view.bomb(0) = MazeView::bomb_word(0, 1, 1, 17);
    ASSERT_EQ(show(), 1);
    view.phase() = 2, view.winners() = 1;
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_winner_ticks, 1);
    EXPECT_EQ(maze_present_winner_mask, 1);
    view = MazeView();
    ASSERT_EQ(show(), 1);
    EXPECT_EQ(maze_present_reset_ticks, 1);
    EXPECT_EQ(maze_present_winner_ticks, 0);
    EXPECT_EQ(maze_present_move_ticks[0], 0);
    EXPECT_EQ(maze_present_plant_ticks[0], 0);
    std::vector<int32_t> stages;
    for (int32_t t = 0; t < 13; ++t) {
        stages.push_back(maze_present_reset_stage());
        maze_present_tick();
    }
    EXPECT_EQ(stages, (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

}  // namespace
}  // namespace guest_test
