// A person at the program: from the home screen to the join help and back,
// into the host lobby's invite, and out again, with real key presses and
// clicks, each screen checked at layout-fixed points against the palette;
// Escape ends the run with status 0.
#include <gtest/gtest.h>

#include <cmath>

#include "guest/core/ui/palette.h"
#include "support/desktop_run.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

// A palette colour as the renderer writes it.
Rgb palette(int32_t id) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return {byte(ui_palette_r(id)), byte(ui_palette_g(id)), byte(ui_palette_b(id))};
}

// Palette ids the screens are drawn in.
constexpr int32_t kTopBar = 0;     // the top bar of every screen with a title
constexpr int32_t kRing = 2;       // the focus ring
constexpr int32_t kCyan = 2;       // button type 2, the join picture's frame
constexpr int32_t kCream = 4;      // button type 1, light card panels
constexpr int32_t kGold = 5;       // button type 0
constexpr int32_t kDeepPanel = 8;  // dark card panels

bool has_top_bar(const Screen &s) {
    return s.shows({1000, 50}, palette(kTopBar));
}

// Home: no top bar; the host card (80, 372, 484 x 208) gold and focused,
// the picture card (1136, 80, 784 x 740) cream.
bool home_screen(const Screen &s) {
    return !has_top_bar(s) && s.shows({76, 476}, palette(kRing)) && s.shows({540, 430}, palette(kGold)) &&
           s.shows({1150, 300}, palette(kCream)) && s.shows({1500, 700}, palette(kCream));
}

// Join help: the card 1200 x 520 at (400, 152) with its cyan picture frame
// (420, 172, 360 x 480), and the cream "Back" chip (780, 716, 440 x 120).
bool join_help_screen(const Screen &s) {
    return has_top_bar(s) && s.shows({700, 640}, palette(kCyan)) && s.shows({800, 740}, palette(kCream));
}

// The invite: the invite card (40, 232, 620 x 644) and the seats card
// (684, 232, 1276 x 644), both deep panels.
bool invite_screen(const Screen &s) {
    return has_top_bar(s) && s.shows({350, 830}, palette(kDeepPanel)) && s.shows({1200, 262}, palette(kDeepPanel));
}

TEST(DesktopEntry, HomeJoinHelpInviteAndQuit) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }, 30s))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();

    // The join card opens the join help; its "Back" chip returns home.
    ASSERT_TRUE(run.click({322, 716})) << run.report();
    ASSERT_TRUE(run.wait_for_screen("join help", join_help_screen)) << run.report();
    ASSERT_TRUE(run.click({1000, 776})) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home again", home_screen)) << run.report();

    // Return on the focused host card opens the invite (held until it
    // shows); Left cancels it, and after "Invite cancelled" home returns.
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite", invite_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Left")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after cancel", home_screen)) << run.report();

    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
