// Maze bombers' screen as the draw commands it writes: the arena's floor,
// blocks, crates, flame pieces, bombs and players, the badges, the status
// card and the controls in each phase; and the direction pad's hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "maze_view_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kWorld = 30, kPlayers = 31, kControls = 32;

// One sprite command read back for checking: the atlas cell it samples, its rectangle on the
// screen in design units, and its alpha from 0 to 255.
struct Drawn {
    int32_t cell;
    float x, y, w, h;
    int32_t alpha;
};

class MazeScreen : public KitTest {
protected:
    // The view is kept between calls of show(), so a test changes a few words of it and shows it
    // again. The presenter then sees the difference between the two views and starts the matching
    // animation.
    MazeView view;
    int32_t revision_ = 20;

    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        // The column counts and cell sizes set here must agree with the arguments world(),
        // players() and controls() pass to drawn(). Otherwise the cell numbers read back would be
        // wrong.
        game_art_maze_world_preview::sprite_ref = kWorld, game_art_maze_world_preview::columns = 6;
        game_art_maze_world_preview::rows = 4;
        game_art_maze_world_preview::cell_width = game_art_maze_world_preview::cell_height = 256;
        game_art_maze_players_preview::sprite_ref = kPlayers, game_art_maze_players_preview::columns = 12;
        game_art_maze_players_preview::rows = 8;
        game_art_maze_players_preview::cell_width = game_art_maze_players_preview::cell_height = 256;
        game_art_maze_controls_preview::sprite_ref = kControls, game_art_maze_controls_preview::columns = 4;
        game_art_maze_controls_preview::rows = 3;
        game_art_maze_controls_preview::cell_width = game_art_maze_controls_preview::cell_height = 384;
        runtime_host_frame::display::logical_width = 2000;
        runtime_host_frame::display::logical_height = 900;
        maze_present_reset();
    }
    void TearDown() override {
        shell::game_contract_restore();
        KitTest::TearDown();
    }
    // The tick's refresh and apply of the view at the next revision, then a
    // frame drawn as the render entry draws it.
    void show() {
        install_maze_view(view);
        // The revision has to rise, because the presenter refuses one it has already taken. It
        // rises by exactly one, since a skipped revision turns a walk into a jump.
        revision_ += 1;
        session::revision = revision_;
        maze_refresh_host_view();
        // The hash is taken from the scene, so the refresh above must come first.
        maze_present_apply(revision_, maze_scene_hash(), 0);
        render();
    }
    // Draws again without applying a view, so the animation counters stay where the ticks left
    // them. The refresh still picks up changes outside the view, such as the latched input or the
    // game not having started.
    static void render() {
        new_frame();
        maze_refresh_host_view();
        maze_render(0);
    }
    static std::vector<Drawn> drawn(int32_t sprite, int32_t columns, float cell_size) {
        std::vector<Drawn> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != sprite) continue;
            // Turns the top left of the source rectangle into a cell number, counted along the
            // rows. In the players atlas a source at (2304, 256) is column 9 of row 1, so 9 + 12 *
            // 1 = 21. The casts drop any fraction of a cell.
            int32_t cell = static_cast<int32_t>(s.f[4] / cell_size) + columns * static_cast<int32_t>(s.f[5] / cell_size);
            out.push_back({cell, s.f[0], s.f[1], s.f[2], s.f[3], s.colour & 255});
        }
        return out;
    }
    static std::vector<Drawn> world() { return drawn(kWorld, 6, 256); }
    static std::vector<Drawn> players() { return drawn(kPlayers, 12, 256); }
    static std::vector<Drawn> controls() { return drawn(kControls, 4, 384); }
    // Picks out one kind of drawing by its width: 104 for floor and blocks, 97.5 for crates,
    // 100.75 for flames. The exact comparison works because these sizes have no rounding error as
    // floats.
    static std::vector<Drawn> world_sized(float w) {
        std::vector<Drawn> out;
        for (const Drawn &d : world()) {
            if (d.w == w) out.push_back(d);
        }
        return out;
    }
    // The world cell drawn over arena cell (x, y) at size w.
    static int32_t world_at(int32_t x, int32_t y, float w) {
        // A sprite belongs to the arena cell that holds its top left corner, so one inset within
        // its cell is still found. The first match in drawing order wins, and -1 means nothing of
        // that size was drawn there.
        for (const Drawn &d : world_sized(w)) {
            float left = kMazeBoardLeft + kMazeCell * static_cast<float>(x);
            float top = kMazeBoardTop + kMazeCell * static_cast<float>(y);
            if (d.x >= left && d.x < left + kMazeCell && d.y >= top && d.y < top + kMazeCell) return d.cell;
        }
        return -1;
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
};

TEST_F(MazeScreen, TheStartDrawsFloorBlocksCratesAndBothPlayers) {
    show();
    std::vector<Drawn> floor = world_sized(104);
    // The arena is 9 cells wide and 7 high, and each cell gets one full-size sprite, be it floor
    // or block.
    ASSERT_EQ(floor.size(), 63u);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            // Blocks are the border and the inner cells where both coordinates are even. They
            // alternate between cells 3 and 4 like a chessboard. Floor takes cells 0 to 2 from x +
            // 2y plus the seed, here 1: at (1, 1) that is 4 % 3 = 1.
            bool block = x == 0 || y == 0 || x == 8 || y == 6 || (x % 2 == 0 && y % 2 == 0);
            int32_t expected = block ? (x + y) % 2 + 3 : (x + 2 * y + 1) % 3;
            EXPECT_EQ(world_at(x, y, 104), expected) << x << "," << y;
            // Bit x of a row's mask is the crate in column x. Row 3 holds 234, which is 2 + 8 + 32
            // + 64 + 128, so its crates stand in columns 1, 3, 5, 6 and 7.
            bool crate = (view.crates(y) >> x & 1) != 0;
            EXPECT_EQ(world_at(x, y, 97.5f), crate ? 6 : -1) << x << "," << y;
        }
    }
    EXPECT_EQ(world_sized(97.5f).size(), 12u);
    // No bomb anywhere: the never-used slots' -1 is no bomb.
    for (const Drawn &d : world()) EXPECT_TRUE(d.cell < 9 || d.cell > 11) << d.cell;
    // Seat 0 facing right at (1, 1), seat 1 facing left at (7, 1), as
    // arena sprites and as badges.
    std::vector<Drawn> p = players();
    // The two arena sprites come first and the two badges after them. A cell is 12 * seat + 3 *
    // facing + walk frame, with facing 1 for right and 3 for left: seat 0 gives 3, and seat 1
    // gives 12 + 9 = 21.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].cell, 3);
    EXPECT_FLOAT_EQ(p[0].x, 636.0f);
    // The sprite is 107.25 high in a cell of 104. Its feet rest on the cell's bottom edge at 348
    // and its head rises 3.25 above the top edge at 244.
    EXPECT_FLOAT_EQ(p[0].y, 240.75f);
    EXPECT_FLOAT_EQ(p[0].h, 107.25f);
    EXPECT_EQ(p[1].cell, 21);
    EXPECT_FLOAT_EQ(p[1].x, 1260.0f);
    EXPECT_EQ(p[2].cell, 3);
    EXPECT_FLOAT_EQ(p[2].x, 1599.349f);
    EXPECT_EQ(p[3].cell, 21);
    // Badges lie 184 apart, so seat 1's drawing is seat 0's moved right by that much.
    EXPECT_FLOAT_EQ(p[3].x, 1783.349f);
    EXPECT_TRUE(drew_text("Hold to walk"));
    EXPECT_TRUE(drew_text("Clear crates, dodge blasts."));
    EXPECT_TRUE(drew_text("Move"));
    EXPECT_TRUE(drew_text("Bombers"));
}

// A player whose phone has gone stays in the arena, its badge dimmed and
// "Offline", while the host plays on.
TEST_F(MazeScreen, APlayerWhosePhoneHasGoneStaysOnItsBadgeOffline) {
    install_maze_view(view);
    set_connected_seats(1);
    session::seats::assigned[1] = 1;  // held for the phone that left
    // Calls render() and not show(), which would install the view again after the seats were
    // changed.
    render();
    EXPECT_FALSE(players().empty());
    EXPECT_TRUE(drew_text("Hold to walk"));
    EXPECT_TRUE(drew_text("Offline"));
    EXPECT_FALSE(drew_text("Waiting for friends"));
}

TEST_F(MazeScreen, BeforeTheGameStartsTheArenaIsBareAndTheCardWaits) {
    install_maze_view(view);
    app::game_started = 0;
    render();
    // Just the 63 floor and block sprites: no crate, bomb, flame or mark is drawn from the world
    // atlas while waiting. The pad and the bomb button are still there.
    EXPECT_EQ(world().size(), 63u);
    EXPECT_TRUE(players().empty());
    EXPECT_TRUE(drew_text("Waiting for friends"));
    EXPECT_FALSE(drew_text("Hold to walk"));
    EXPECT_EQ(controls().size(), 2u);
}

TEST_F(MazeScreen, ABombShowsItsFuseAsLitDarkThenLast) {
    struct Case {
        int32_t fuse, cell;
    };
    const Case cases[] = {{18, 10}, {14, 9}, {4, 11}};
    for (const Case &c : cases) {
        // Without the reset, each later case would follow on from the one before. After it the
        // bomb is part of the first view, which is taken as it stands, so it is drawn at its
        // resting size of 78 and not popping in.
        maze_present_reset();
        view = MazeView();
        view.bomb(1) = MazeView::bomb_word(0, 3, 1, c.fuse);
        show();
        std::vector<Drawn> bombs;
        for (const Drawn &d : world()) {
            if (d.cell >= 9 && d.cell <= 11) bombs.push_back(d);
        }
        ASSERT_EQ(bombs.size(), 1u) << c.fuse;
        EXPECT_EQ(bombs[0].cell, c.cell) << c.fuse;
        // The bomb is centred across its cell: 13 on either side of 78 makes 104.
        EXPECT_FLOAT_EQ(bombs[0].x, 532.0f + 312.0f + 13.0f) << c.fuse;
        EXPECT_FLOAT_EQ(bombs[0].y, 140.0f + 104.0f + 9.75f) << c.fuse;
        EXPECT_FLOAT_EQ(bombs[0].w, 78.0f) << c.fuse;
    }
}

TEST_F(MazeScreen, ANewBombPopsInSmallFirst) {
    // The empty arena has to be shown first, because a bomb pops in when a free slot turns live
    // between two views. The first stage is half a cell wide, 52, with 26 on either side.
    show();
    view.bomb(0) = MazeView::bomb_word(0, 1, 1, 17);
    show();
    int32_t found = 0;
    for (const Drawn &d : world()) {
        if (d.cell != 10) continue;
        found += 1;
        EXPECT_FLOAT_EQ(d.w, 52.0f);
        EXPECT_FLOAT_EQ(d.x, 636.0f + 26.0f);
    }
    EXPECT_EQ(found, 1);
}

TEST_F(MazeScreen, FlamesArePiecedFromTheirBurningNeighbours) {
    show();
    // A bomb at (3, 3) whose flames went up two and right two; a lone flame
    // at (7, 5); an arm from (5, 1) to (7, 1).
    for (int32_t c : {3, 4, 5}) view.flame(c, 3);
    view.flame(3, 2), view.flame(3, 1);
    view.flame(7, 5);
    view.flame(5, 1), view.flame(6, 1), view.flame(7, 1);
    show();
    struct Case {
        int32_t x, y, cell;
    };
    // The piece follows from which neighbours burn. Left and right give 13, above and below give
    // 14, and a single neighbour gives an end: 15 for right, 16 for left, 17 for below. The corner
    // at (3, 3), with flames above and to the right, takes the centre piece 12, as does the lone
    // flame at (7, 5).
    const Case cases[] = {{3, 3, 12}, {4, 3, 13}, {5, 3, 16}, {3, 2, 14}, {3, 1, 17}, {7, 5, 12},
                          {5, 1, 15}, {6, 1, 13}, {7, 1, 16}};
    for (const Case &c : cases) EXPECT_EQ(world_at(c.x, c.y, 100.75f), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(world_sized(100.75f).size(), 9u);
    for (const Drawn &d : world_sized(100.75f)) EXPECT_EQ(d.alpha, 255);
    // The view is not applied again, so the same blast is seen twelve ticks on, when it has begun
    // to fade.
    for (int32_t i = 0; i < 12; ++i) maze_present_tick();
    render();
    for (const Drawn &d : world_sized(100.75f)) EXPECT_EQ(d.alpha, 180);
}

TEST_F(MazeScreen, TheLargestSeedStillPicksAFloorCell) {
    // Adding 7 + 2 * 5 = 17 to this seed does not fit in an int32_t, and a sum that wrapped round
    // would give a negative remainder. The true result is 0, since the seed leaves 1 when divided
    // by 3 and 17 + 1 = 18 divides evenly.
    EXPECT_EQ(maze_floor_cell(7, 5, 2147483647), 0);
    // Word 4 of the view is the seed.
    view.words[4] = 2147483647;
    show();
    EXPECT_EQ(world_at(7, 5, 104), 0);
    for (const Drawn &d : world_sized(104)) EXPECT_GE(d.cell, 0);
}

TEST_F(MazeScreen, AnOutPlayerShowsTheOutMarkAndTheCardSaysSo) {
    show();
    view.put(0, 1, 1, 1, false, false);
    show();
    EXPECT_TRUE(drew_text("You're out!"));
    EXPECT_TRUE(drew_text("Watch the others."));
    // In the arena: large while hit, then small through the fade-out, then
    // at rest; on the badge: the mark at 80.
    auto out_marks = [] {
        std::vector<float> sizes;
        for (const Drawn &d : world()) {
            if (d.cell == 19) sizes.push_back(d.w);
        }
        // Sorted so that the checks don't depend on whether the arena or the badges are drawn
        // first.
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    };
    EXPECT_EQ(out_marks(), (std::vector<float>{80.0f, 87.75f}));
    // These ticks follow the presenter's counters: ten for the hit, whose end starts the fade-out,
    // then twenty-four for the fade-out.
    for (int32_t i = 0; i < 10; ++i) maze_present_tick();
    render();
    EXPECT_EQ(out_marks(), (std::vector<float>{58.5f, 80.0f}));
    for (int32_t i = 0; i < 24; ++i) maze_present_tick();
    render();
    EXPECT_EQ(out_marks(), (std::vector<float>{68.25f, 80.0f}));
    // Seat 1 still stands in the arena; seat 0's badge is dimmed.
    std::vector<Drawn> p = players();
    // Seat 0 has lost its arena sprite but keeps its badge, so seat 1's arena sprite comes first
    // and the two badges follow.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].cell, 21);
    EXPECT_FLOAT_EQ(p[1].x, 1599.349f);
    EXPECT_EQ(p[1].alpha, 110);
    EXPECT_EQ(p[2].alpha, 255);
    // The pad and the bomb button work no more and look it: faded as the
    // badge, at rest whatever was latched.
    app::maze_latched_input = 10;
    render();
    std::vector<Drawn> c = controls();
    ASSERT_EQ(c.size(), 2u);
    // The latch of 10 would otherwise show as the pad's cell 2 and the button's cell 6. Cells 0
    // and 5 are the two at rest.
    EXPECT_EQ(c[0].cell, 0);
    EXPECT_EQ(c[1].cell, 5);
    EXPECT_EQ(c[0].alpha, 110);
    EXPECT_EQ(c[1].alpha, 110);
}

TEST_F(MazeScreen, AFinishedGameHidesTheControlsAndMarksTheWinner) {
    show();
    view.put(0, 1, 1, 1, false, false);
    // The winners are a mask of seats, so 2 is the bit of seat 1. Seat 0 is out as well, but the
    // end of the game takes the place of the "You're out!" card.
    view.phase() = 2, view.winners() = 2;
    show();
    EXPECT_TRUE(controls().empty());
    EXPECT_FALSE(drew_text("You're out!"));
    std::vector<Drawn> marks;
    for (const Drawn &d : world()) {
        if (d.cell == 20) marks.push_back(d);
    }
    ASSERT_EQ(marks.size(), 1u);
    // Seat 1's badge starts at 1588 + 184, and the winner's mark sits 96 into it.
    EXPECT_FLOAT_EQ(marks[0].x, 1588.0f + 184.0f + 96.0f);
    EXPECT_FLOAT_EQ(marks[0].y, 240.0f);
}

TEST_F(MazeScreen, TheLatchedInputShowsOnThePadAndTheBombButton) {
    // Each row is the latch, the pad's cell and the button's cell. The low three bits of the latch
    // are the direction, which is also the pad's cell, and 8 is the bomb: 10 is 8 + 2, so the
    // right arm and the pressed button, 6.
    const int32_t cases[][3] = {{0, 0, 5}, {1, 1, 5}, {10, 2, 6}, {8, 0, 6}, {4, 4, 5}};
    for (const auto &c : cases) {
        app::maze_latched_input = c[0];
        show();
        std::vector<Drawn> drawn_controls = controls();
        ASSERT_EQ(drawn_controls.size(), 2u);
        EXPECT_EQ(drawn_controls[0].cell, c[1]) << c[0];
        EXPECT_FLOAT_EQ(drawn_controls[0].x, 72.0f);
        EXPECT_FLOAT_EQ(drawn_controls[0].w, 336.0f);
        EXPECT_EQ(drawn_controls[1].cell, c[2]) << c[0];
        EXPECT_FLOAT_EQ(drawn_controls[1].x, 1635.0f);
        EXPECT_FLOAT_EQ(drawn_controls[1].y, 598.0f);
        for (const Drawn &d : drawn_controls) EXPECT_EQ(d.alpha, 255) << c[0];  // the player is in
    }
}

TEST(MazeDpad, ATapMapsToTheArmUnderIt) {
    struct Case {
        float x, y;
        int32_t direction;
    };
    // The pad is a 336 square from (72, 512), cut into nine squares of 112; the centre and the
    // corners give 0. Each arm includes its left and top edges but not its right and bottom ones,
    // so (296, 624) is already the right arm while (295.9, 623.9) is still the upper one.
    const Case cases[] = {
        {184, 512, 1},   {184, 511.9f, 0}, {295.9f, 623.9f, 1}, {296, 624, 2},     {407.9f, 735.9f, 2},
        {408, 700, 0},   {184, 736, 3},    {295, 847.9f, 3},    {184, 848, 0},     {72, 624, 4},
        {71.9f, 624, 0}, {184, 624, 0},    {72, 512, 0},        {300, 800, 0},     {-5, -5, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(maze_dpad_hit_test(c.x, c.y), c.direction) << c.x << "," << c.y;
}

}  // namespace
}  // namespace guest_test
