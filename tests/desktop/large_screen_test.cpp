// The program on a 3840 x 2160 screen with its window at the whole screen,
// where every sprite is baked at 1.92 times its design size: maze bombers in
// practice draws both bombers in the arena and in the Bombers panel.
#include <gtest/gtest.h>

#include <string>

#include "guest/core/ui/palette.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "support/desktop_run.h"
#include "support/maze_screens.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kMazeTile = 2;

// The Bombers panel's badge of `seat`: a point on its portrait's body.
DesignPoint badge_body(int seat) {
    const double x = 1588 + 184 * (seat % 2), y = 236 + 204 * (seat / 2);
    return {x + 11.349 + 0.32 * 137.302, y + 8 + 0.66 * 164};
}

// Pixels of the arena in `seat`'s colour: a bomber walking between cells
// shows there too.
int arena_pixels_of(const Screen &s, int seat) {
    const Rgb colour = palette_rgb(ui_seat_colour(seat));
    int count = 0;
    for (int y = s.map.py(kMazeBoardTop); y < s.map.py(kMazeBoardTop + 7 * kMazeCell); y++) {
        for (int x = s.map.px(kMazeBoardLeft); x < s.map.px(kMazeBoardLeft + 9 * kMazeCell); x++) {
            count += channel_distance(s.image.at(x, y), colour) <= 12;
        }
    }
    return count;
}

// The host at its spawn, the bot somewhere in the arena (a bomber's body
// covers thousands of pixels at this size), and both portraits in the panel.
bool maze_both_bombers(const Screen &s) {
    return maze_player_in_cell(s, 0, 1, 1) && arena_pixels_of(s, 1) > 1000 &&
           s.shows(badge_body(0), palette_rgb(ui_seat_colour(0)), 12) &&
           s.shows(badge_body(1), palette_rgb(ui_seat_colour(1)), 12);
}

TEST(DesktopLargeScreen, MazeBombersDrawsEveryBomber) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    DesktopRun::Options options;
    options.screen = "3840x2160x24";
    ASSERT_TRUE(run.start(options)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.move(0, 0) && run.resize(3840, 2160)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry(
        [](WindowGeometry g) { return g.x == 0 && g.y == 0 && g.width == 3840 && g.height == 2160; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", practice_catalog)) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kMazeTile))) << run.report();
    auto arena = run.wait_for_screen("maze arena", maze_both_bombers, std::chrono::seconds(1));
    EXPECT_TRUE(arena) << run.report();
    for (const char *failure : {"gfx_load_sprite: sprite_", "Talvex sprite physical preparation failed"}) {
        EXPECT_EQ(run.program_log().find(failure), std::string::npos) << run.program_log();
    }
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
