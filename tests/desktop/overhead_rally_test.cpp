// Overhead rally at the program, end to end. In solo practice the host
// picks overhead rally in the practice catalog and never steers: the race
// counts down ("Ready...", a gold status card), the host's car drives
// straight on past the first bend and off the road (a coral status card),
// while the practice bot drives on. The race runs a tick a frame, so every
// screen is waited for, never slept for, and checked at layout points
// against the palette. The bot's three laps take about 9,400 ticks, far
// more than a sanitized program draws in a test's time: the guest tests
// play that whole race to the end-of-game flow without the 60 Hz pacing
// (RallyBotPractice), and the finish's screen is checked by pixel
// (RallyScreenPixels.TheFinish). In a room the phone page, in headless Chromium at seat 1,
// drives car 1 while the host drives car 0, each turning its own car.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kRallyGame = 10;
constexpr int kRallyTile = kRallyGame - 1;  // on the catalog's first page

// The status card's face below its texts, and its tones: gold while the
// race counts down or runs, coral off the road (or bumped, or passed).
constexpr DesignPoint kStatusCard = {1600, 420};
constexpr int32_t kToneGold = 5;
constexpr int32_t kToneCoral = 3;

// A control's rectangle from the game's own layout.
struct Box {
    double x, y, w, h;
};
Box control_box(int32_t control) {
    rally_layout_hud_card(control);
    return {ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get()};
}
DesignPoint control_centre(int32_t control) {
    Box b = control_box(control);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// The race on screen with its controls: the left steering button's cyan
// face and the brake's coral one.
bool controls_shown(const Screen &s) {
    Box left = control_box(kRallyControlLeft);
    return s.shows({left.x + 20, left.y + left.h - 30}, palette_rgb(ui_text_style_map(2)), 10) &&
           s.shows({control_centre(kRallyControlBrake).x, control_centre(kRallyControlBrake).y + 70},
                   palette_rgb(kToneCoral), 10);
}

bool counting_down(const Screen &s) {
    return controls_shown(s) && s.shows(kStatusCard, palette_rgb(kToneGold), 10);
}

bool off_the_road(const Screen &s) {
    return controls_shown(s) && s.shows(kStatusCard, palette_rgb(kToneCoral), 10);
}

TEST(RallyScreenDesktop, PractiseIdleTillTheHostsCarLeavesTheRoad) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kRallyTile));
    ASSERT_TRUE(run.wait_for_screen("ready", counting_down)) << run.report();
    // The host's car goes straight on at the first bend and leaves the road.
    ASSERT_TRUE(run.wait_for_screen("off the road", off_the_road)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "overhead_rally_phone_page.mjs";

// The left button held: its face 6 lower, so its navy rim shows where the
// cyan face's top was and the face reaches down over the rim's bottom (at
// the button's middle, clear of its rounded corners).
bool host_holds_left(const Screen &s) {
    Box left = control_box(kRallyControlLeft);
    double x = left.x + left.w / 2;
    return s.shows({x, left.y + 9}, palette_rgb(kPaletteTopBar), 10) &&
           s.shows({x, left.y + left.h - 3}, palette_rgb(ui_text_style_map(2)), 10);
}

// The page plays seat 1 of a hosted room. Once the race runs, the host
// holds its Left button (its face pressed): the page sees car 0's heading
// fall a step every 6 ticks. Then the page holds its own Right button and
// sees its own car's heading rise a step every 6 ticks.
TEST(RallyScreenDesktop, TheHostAndThePageSteerTheirOwnCars) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, "racing,host-left,right,shoot:racing"));
    ASSERT_TRUE(run.click(catalog_tile_centre(kRallyTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kRallyGame))))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("room ready", counting_down)) << page.log() << run.report();
    ASSERT_NE(wait_for_page_line(page, "step racing", 0, kStepLimit), "") << page.log();

    ASSERT_TRUE(run.pointer_to(control_centre(kRallyControlLeft))) << run.report();
    ASSERT_TRUE(run.pointer_down()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("host holds left", host_holds_left)) << page.log() << run.report();
    kill(page.pid(), SIGUSR1);
    const std::string left = wait_for_page_line(page, "step host-left ", 0, kStepLimit);
    ASSERT_TRUE(run.pointer_up()) << run.report();
    EXPECT_NE(left.find(" ok"), std::string::npos) << left << "\n" << page.log();

    const std::string right = wait_for_page_line(page, "step right ", 0, kStepLimit);
    EXPECT_NE(right.find(" ok"), std::string::npos) << right << "\n" << page.log();
    ASSERT_NO_FATAL_FAILURE(finish_room_with_page(run, page));
}

}  // namespace
}  // namespace talvex::desktop
