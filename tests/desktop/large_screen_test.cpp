// The program on a 3840 x 2160 screen with its window at the whole screen,
// where every sprite is baked at 1.92 times its design size: maze bombers in
// practice draws both bombers in the arena and in the Bombers panel, and a
// game of each other family draws every piece of its art: chess (the board
// games) its 32 pieces, caption party (the party games) its prompt and hand
// cards, overhead rally (the other action game) its track and both cars, and
// each its seat cards with no line across them. No sprite fails its bake on
// the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "guest/core/ui/palette.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "support/chess_screens.h"
#include "support/desktop_run.h"
#include "support/caption_party_screens.h"
#include "support/maze_screens.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kMazeTile = 2;
constexpr int kCaptionTile = 7;
constexpr int kChessTile = 8;
constexpr int kRallyTile = 9;

struct DesignRect {
    double x, y, w, h;
};

// Pixels inside `r` within a few steps of `colour` on each channel.
int pixels_of(const Screen &s, DesignRect r, Rgb colour) {
    int count = 0;
    for (int y = s.map.py(r.y); y < s.map.py(r.y + r.h); y++) {
        for (int x = s.map.px(r.x); x < s.map.px(r.x + r.w); x++) {
            count += channel_distance(s.image.at(x, y), colour) <= 12;
        }
    }
    return count;
}

// The Bombers panel's badge of `seat`: a point on its portrait's body.
DesignPoint badge_body(int seat) {
    const double x = 1588 + 184 * (seat % 2), y = 236 + 204 * (seat / 2);
    return {x + 11.349 + 0.32 * 137.302, y + 8 + 0.66 * 164};
}

// Pixels of the arena in `seat`'s colour: a bomber walking between cells
// shows there too.
int arena_pixels_of(const Screen &s, int seat) {
    return pixels_of(s, {kMazeBoardLeft, kMazeBoardTop, 9.0 * kMazeCell, 7.0 * kMazeCell},
                     palette_rgb(ui_seat_colour(seat)));
}

// The host at its spawn, the bot somewhere in the arena (a bomber's body
// covers thousands of pixels at this size), and both portraits in the panel.
bool maze_both_bombers(const Screen &s) {
    return maze_player_in_cell(s, 0, 1, 1) && arena_pixels_of(s, 1) > 1000 &&
           s.shows(badge_body(0), palette_rgb(ui_seat_colour(0)), 12) &&
           s.shows(badge_body(1), palette_rgb(ui_seat_colour(1)), 12);
}

// Whether `colour` fills a square of `side` design units somewhere inside
// `r`: solid paint, not a thin line of it.
bool solid_square_of(const Screen &s, DesignRect r, Rgb colour, double side) {
    const int x0 = s.map.px(r.x), x1 = s.map.px(r.x + r.w), y0 = s.map.py(r.y), y1 = s.map.py(r.y + r.h);
    const int want = static_cast<int>(side * s.map.scale);
    // The side of the largest such square ending at each pixel of the row
    // above and of this row.
    std::vector<int> above(static_cast<size_t>(x1 - x0 + 1), 0), row(above.size(), 0);
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            const size_t i = static_cast<size_t>(x - x0) + 1;
            row[i] = channel_distance(s.image.at(x, y), colour) <= 12
                         ? std::min({above[i], above[i - 1], row[i - 1]}) + 1
                         : 0;
            if (row[i] >= want) return true;
        }
        std::swap(above, row);
    }
    return false;
}

// The race's view (the world column): the track's grass and road fill most
// of it, and each car's body shows a solid patch of its seat's colour, which
// the track's kerbs (a thin coral edge) never do.
constexpr DesignRect kRallyView = {464, 132, 1072, 744};
constexpr double kCarPatch = 7;
bool rally_track_and_cars(const Screen &s) {
    const int view = (s.map.px(kRallyView.x + kRallyView.w) - s.map.px(kRallyView.x)) *
                     (s.map.py(kRallyView.y + kRallyView.h) - s.map.py(kRallyView.y));
    return pixels_of(s, kRallyView, {0x3c, 0xb8, 0x78}) > view / 10 &&
           pixels_of(s, kRallyView, {0x1f, 0x4d, 0x73}) > view / 10 &&
           solid_square_of(s, kRallyView, palette_rgb(ui_seat_colour(0)), kCarPatch) &&
           solid_square_of(s, kRallyView, palette_rgb(ui_seat_colour(1)), kCarPatch);
}

// The longest line 1 pixel high across seat card `row`'s pill near its
// middle, between its seat disc and the game's mark on its right: a run of
// pixels along one row, each unlike the pill 2 pixels above and below it,
// which are alike. The name's letters make only runs of a pixel or two (the
// gaps in a letter); a line through the pill runs the width of it.
constexpr double kPillLineLeft = 160, kPillLineRight = 300;
constexpr int kLongestLetterGap = 16;
int longest_hairline(const Screen &s, int row) {
    const DesignPoint middle = seat_card_point(row);
    int longest = 0;
    for (int y = s.map.py(middle.y - 4); y <= s.map.py(middle.y + 4); y++) {
        int run = 0;
        for (int x = s.map.px(kPillLineLeft); x < s.map.px(kPillLineRight); x++) {
            const Rgb above = s.image.at(x, y - 2), below = s.image.at(x, y + 2);
            const bool line = channel_distance(above, below) <= 12 && channel_distance(s.image.at(x, y), above) > 20;
            run = line ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Opens practice's catalog with the window at the whole 3840 x 2160 screen,
// as a window manager maximises it.
void open_whole_screen_practice(DesktopRun &run) {
    DesktopRun::Options options;
    options.screen = "3840x2160x24";
    ASSERT_TRUE(run.start(options)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.move(0, 0) && run.resize(3840, 2160)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) {
        return g.x == 0 && g.y == 0 && g.width == 3840 && g.height == 2160;
    })) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", practice_catalog)) << run.report();
}

void expect_no_failed_bake(DesktopRun &run) {
    for (const char *failure : {"gfx_load_sprite: sprite_", "Talvex sprite physical preparation failed"}) {
        EXPECT_EQ(run.program_log().find(failure), std::string::npos) << run.program_log();
    }
}

TEST(DesktopLargeScreen, MazeBombersDrawsEveryBomber) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_whole_screen_practice(run));
    ASSERT_TRUE(run.click(catalog_tile_centre(kMazeTile))) << run.report();
    auto arena = run.wait_for_screen("maze arena", maze_both_bombers, std::chrono::seconds(1));
    EXPECT_TRUE(arena) << run.report();
    expect_no_failed_bake(run);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// Practice against the bot, one game after another in the same program: each
// game's first screen with every piece drawn, then "Leave" back to the catalog.
TEST(DesktopLargeScreen, PractiseAGameOfEachFamilyWithEveryPieceDrawn) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    struct Game {
        std::string name;
        int tile;
        ScreenCheck drawn;
    };
    const Game games[] = {{"chess", kChessTile, chess_start_position},
                          {"caption party", kCaptionTile, caption_round_open},
                          {"overhead rally", kRallyTile, rally_track_and_cars}};
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_whole_screen_practice(run));
    for (const Game &game : games) {
        ASSERT_TRUE(run.click(catalog_tile_centre(game.tile))) << run.report();
        auto shown = run.wait_for_screen(game.name, game.drawn);
        ASSERT_TRUE(shown) << run.report();
        // The host's card and the bot's, each a pill with no line through it.
        for (int row = 0; row < 2; row++) {
            EXPECT_LT(longest_hairline(*shown, row), kLongestLetterGap) << game.name << " " << row;
        }
        ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(game.name + " leave dialog", leave_game_dialog)) << run.report();
        ASSERT_TRUE(run.click(kDialogLeave)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(game.name + " left", practice_catalog)) << run.report();
    }
    expect_no_failed_bake(run);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
