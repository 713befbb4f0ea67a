// One phone floods the room with 3,000 commands, as a stuck page or a script
// would; another phone's command sent right behind the flood is still
// answered within seconds, and the host's screen carries on.
#include <gtest/gtest.h>

#include <chrono>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"
#include "guest/shell/catalog.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

// A command any seat may send in the room: asking to select a game, which
// only the host may do, is answered with result 4.
const std::vector<int32_t> kSelectGame = {5, 0};
constexpr int32_t kHostOnly = 4;

// The catalog with three in the room: the two-player games are closed, go
// fish (tile 1) is open, its tile's foot cream.
bool catalog_of_three(const Screen &s) {
    return has_top_bar(s) && s.shows(catalog_tile_point(1, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                                     palette_rgb(kPaletteCream));
}

TEST(DesktopFloodedRoom, AnotherPhonesCommandIsAnsweredDuringAFlood) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();

    TestPhone flooder(run.join_link());
    ASSERT_TRUE(flooder.connect()) << flooder.notes();
    ASSERT_EQ(flooder.join(), 1) << flooder.notes() << run.report();
    TestPhone player(run.join_link());
    ASSERT_TRUE(player.connect()) << player.notes();
    ASSERT_EQ(player.join(), 2) << player.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog_of_three)) << run.report();

    ASSERT_EQ(flooder.flood(kSelectGame, 3000), 3000) << flooder.notes();
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_EQ(player.command(kSelectGame), kHostOnly) << player.notes() << run.report();
    // A second at 60 ticks a second; the margin is for a loaded machine. One
    // event a tick behind a full queue took minutes or never came.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 15s);

    ASSERT_TRUE(run.wait_for_screen("catalog after the flood", catalog_of_three)) << run.report();
    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
