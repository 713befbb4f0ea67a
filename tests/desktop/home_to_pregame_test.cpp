// A person at the program, with real key presses and clicks: from the home
// screen to the join help and back, into the host lobby's invite, where a
// phone joins by the link, to the catalog and the tic-tac-toe pregame card
// with "Start!" ready; and a cancelled invite that leaves a phone joined at
// home in its seat. Each screen is checked at layout-fixed points against
// the palette, the phone's room view word by word; closing the window ends
// every run with status 0.
#include <gtest/gtest.h>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kCyan = kPaletteCyan;    // the join picture's frame
constexpr int32_t kCream = kPaletteCream;

// Join help: the card 1200 x 520 at (400, 152) with its cyan picture frame
// (420, 172, 360 x 480), and the cream "Back" chip (780, 716, 440 x 120).
bool join_help_screen(const Screen &s) {
    return has_top_bar(s) && s.shows({700, 640}, palette_rgb(kCyan)) && s.shows({800, 740}, palette_rgb(kCream));
}

// Each game's card colour, by tile.
constexpr int32_t kCardColour[10] = {2, 5, 3, 2, 2, 5, 12, 5, 2, 3};

// The catalog with two seats: every tile open with its card colour beside
// the art, the focus ring on tic-tac-toe only, and the status pill.
bool room_catalog_screen(const Screen &s) {
    if (!catalog_screen(s) || !catalog_focused_on(0)(s) || !s.shows({1540, 53}, palette_rgb(kPaletteBoardBlue))) {
        return false;
    }
    for (int n = 0; n < 10; ++n) {
        if (!s.shows(catalog_tile_point(n, 40, 100), palette_rgb(kCardColour[n]))) return false;
    }
    return true;
}

// Room view words: 1 role (1 in the room, 3 at a pregame card), 4 connected
// seats, 8 catalog focus, 12 pregame game, 15 pregame flags.
bool view_in_room_with_focus(const RoomView &v, int32_t focus) {
    return v[1] == 1 && v[4] == 2 && v[8] == focus && v[12] == 0;
}

TEST(DesktopEntry, FromHomeThroughTheLobbyToAReadyPregameCard) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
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

    // A phone joins by the link: "A friend joined!", then the catalog, whose
    // focus the phone is shown.
    TestPhone phone(run.join_link());
    ASSERT_TRUE(phone.connect()) << phone.notes();
    ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", room_catalog_screen)) << run.report();
    EXPECT_TRUE(phone.wait_for_room_view([](const RoomView &v) { return view_in_room_with_focus(v, 1); }))
        << phone.notes();

    // A click on tic-tac-toe's tile opens its pregame card, "Start!" ready;
    // the phone sees the card: role 3, game 1, no flags.
    ASSERT_TRUE(run.click(catalog_tile_centre(0))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(kCardColour[0]))) << run.report();
    EXPECT_TRUE(phone.wait_for_room_view(
        [](const RoomView &v) { return v[1] == 3 && v[4] == 2 && v[12] == 1 && v[15] == 0; }))
        << phone.notes();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The invite cancelled, the room is torn down once; a phone that joins at
// the home screen afterwards keeps its seat, so the next invite finds its
// friend at once and goes on to the catalog.
TEST(DesktopEntry, ACancelledInviteKeepsAPhoneJoinedAtHome) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Left")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after cancel", home_screen)) << run.report();

    TestPhone phone(run.join_link());
    ASSERT_TRUE(phone.connect()) << phone.notes();
    ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("home with a phone", home_screen)) << run.report();

    // Had the home screen's ticks torn the room down again, the seat would
    // be gone and the invite would wait for a friend.
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", room_catalog_screen)) << run.report();
    EXPECT_TRUE(phone.wait_for_room_view([](const RoomView &v) { return view_in_room_with_focus(v, 1); }))
        << phone.notes();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
