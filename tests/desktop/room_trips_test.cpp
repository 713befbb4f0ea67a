// The host's trips away from the room with phones seated, at the program,
// with the project's phone page in headless Chromium as the phones
// (room_phone_page.mjs, which never reloads its page). The host leaves the
// catalog for the home screen with Escape, or goes on from there to solo
// practice, and then hosts again: every page keeps its seat and its colour
// throughout, says while the host is away that the host stepped away and
// its seat is kept, and, when the host hosts again, is counted at once (the
// catalog comes as it does when a friend joins) and follows the catalog's
// focus. A page first opened while the host is in solo practice is seated
// at once and told the same. Every step waits for a sign, never for a time.
#include <gtest/gtest.h>

#include <string>

#include "guest/shell/catalog.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr const char *kPagePlayer = "room_phone_page.mjs";
constexpr const char *kAwayHint = "hint=The host stepped away. Your seat is kept. page=same";
constexpr const char *kHereHint = "hint=The host picks the game on the big screen. page=same";

// The page's line of a step, which must come; the test stops without it.
std::string page_line(ChildProcess &page, const std::string &prefix) {
    return wait_for_page_line(page, prefix, 0, kStartLimit);
}

void expect_in(const std::string &line, const std::string &text, const ChildProcess &page) {
    EXPECT_NE(line.find(text), std::string::npos) << text << " in '" << line << "'\n" << page.log();
}

// The catalog for three in the room: the games for two locked (tic-tac-toe's
// tile no longer cream), go fish open.
bool catalog_for_three(const Screen &s) {
    auto open = [&](int n) {
        return s.shows(catalog_tile_point(n, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                       palette_rgb(kPaletteCream));
    };
    return has_top_bar(s) && open(1) && !open(0);
}

// The host back at the room: "Host a game" on the home screen, then, with
// the seated phones counted at once, "A friend joined!" and the catalog.
void host_again(DesktopRun &run, const ScreenCheck &catalog) {
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog again", catalog)) << run.report();
}

// Seated, Escape home, "Host a game": the page keeps seat 1, says the host
// stepped away while the host is home, and follows the catalog's focus once
// the host hosts again.
TEST(DesktopRoomTrips, ThePageKeepsSeatOneOverTheHostsTripHome) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(
        open_room_with_page(run, page, *player, "lobby,away,shoot:away,here,focus:Go Fish,shoot:back"));
    expect_in(page_line(page, "step lobby"), "seat=1 who=You are Red page=same", page);

    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << page.log() << run.report();
    const std::string away = page_line(page, "step away");
    expect_in(away, "seat=1 who=You are Red", page);
    expect_in(away, kAwayHint, page);

    ASSERT_NO_FATAL_FAILURE(host_again(run, catalog_screen));
    const std::string here = page_line(page, "step here");
    expect_in(here, "seat=1 who=You are Red", page);
    expect_in(here, kHereHint, page);
    ASSERT_TRUE(run.press_key("Right", catalog_focused_on(1))) << run.report();
    expect_in(page_line(page, "step focus Go Fish"), "seat=1 who=You are Red page=same", page);
    finish_room_with_page(run, page);
}

// Two pages seated; the host goes home, into solo practice and back home,
// then hosts again: each page keeps its own seat and colour all the way.
TEST(DesktopRoomTrips, TwoPagesKeepTheirColoursOverSoloPractice) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess red, blue;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, red, *player, "lobby,away,here"));
    ASSERT_TRUE(start_page(run, blue, *player, "lobby,away,here", "second-page"));
    expect_in(page_line(red, "step lobby"), "seat=1 who=You are Red page=same", red);
    const std::string second = page_line(blue, "step lobby");
    expect_in(second, "seat=2 ", blue);
    const std::string colour = second.substr(second.find("who="), second.find(" page=") - second.find("who="));
    EXPECT_NE(colour, "who=You are Red") << second;

    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    expect_in(page_line(red, "step away"), kAwayHint, red);
    expect_in(page_line(blue, "step away"), kAwayHint, blue);
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice", practice_catalog)) << run.report();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();

    ASSERT_NO_FATAL_FAILURE(host_again(run, catalog_for_three));
    const std::string red_here = page_line(red, "step here");
    expect_in(red_here, "seat=1 who=You are Red", red);
    expect_in(red_here, kHereHint, red);
    const std::string blue_here = page_line(blue, "step here");
    expect_in(blue_here, "seat=2 " + colour, blue);
    expect_in(blue_here, kHereHint, blue);
    finish_page(blue);
    finish_room_with_page(run, red);
}

// A phone that opens the link while the host is in solo practice: its page
// is seated at once and says the host stepped away and its seat is kept;
// when the host leaves practice and hosts again, the invite counts it at
// once and the page, never reloaded, is in the lobby in that same seat.
TEST(DesktopRoomTrips, APageOpenedDuringSoloPracticeIsSeatedAtOnce) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice", practice_catalog)) << run.report();
    ASSERT_TRUE(page.start({player->node, player->script, run.join_link(), "away,shoot:away,here",
                            capture_prefix(run, "practice-page")},
                           child_environment({})));
    const std::string away = page_line(page, "step away");
    expect_in(away, "seat=1 who=You are Red", page);
    expect_in(away, kAwayHint, page);

    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_NO_FATAL_FAILURE(host_again(run, catalog_screen));
    const std::string here = page_line(page, "step here");
    expect_in(here, "seat=1 who=You are Red", page);
    expect_in(here, kHereHint, page);
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
