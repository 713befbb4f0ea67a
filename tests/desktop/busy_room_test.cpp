// A room through a busy evening: phones keep arriving after many have come
// and gone, and one phone flooding the room with 3,000 commands, as a stuck
// page or a script would, does not keep another phone's command from being
// answered within a few hundred of the program's ticks.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"
#include "guest/shell/catalog.h"

namespace talvex::desktop {
namespace {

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

// Starts the program and opens the host's invite.
void host_a_room(DesktopRun &run) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
}

// The room remembers eight phones at a time; nine phones have come and
// gone, and the tenth still joins and takes a seat.
TEST(DesktopBusyRoom, TheTenthPhoneOfTheEveningJoins) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(host_a_room(run));

    for (int n = 1; n <= 9; ++n) {
        TestPhone visitor(run.join_link());
        ASSERT_TRUE(visitor.connect()) << "phone " << n << ": " << visitor.notes();
    }
    TestPhone tenth(run.join_link());
    ASSERT_TRUE(tenth.connect()) << tenth.notes();
    ASSERT_EQ(tenth.join(), 1) << tenth.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog_screen)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

TEST(DesktopBusyRoom, AnotherPhonesCommandIsAnsweredDuringAFlood) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(host_a_room(run));

    TestPhone flooder(run.join_link());
    ASSERT_TRUE(flooder.connect()) << flooder.notes();
    ASSERT_EQ(flooder.join(), 1) << flooder.notes() << run.report();
    TestPhone player(run.join_link());
    ASSERT_TRUE(player.connect()) << player.notes();
    ASSERT_EQ(player.join(), 2) << player.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog_of_three)) << run.report();

    ASSERT_EQ(flooder.flood(kSelectGame, 3000), 3000) << flooder.notes();
    // The player asks while the flood waits in the room; the program's
    // presented frames, one a tick, are counted until the answer comes.
    std::atomic<bool> answered{false};
    int32_t answer = -1;
    std::thread asking([&] {
        answer = player.command(kSelectGame);
        answered = true;
    });
    const int ticks = run.frames_until([&] { return answered.load(); });
    asking.join();
    EXPECT_EQ(answer, kHostOnly) << player.notes() << run.report();
    // A few ticks here (the room keeps the flooder to its share of the event
    // queue and the program takes 16 events a tick); a flood that filled the
    // queue ahead of everyone, taken one event a tick, took thousands. Ticks,
    // not seconds: a loaded machine slows the program's ticks, not their count.
    EXPECT_GE(ticks, 0) << run.report();
    EXPECT_LT(ticks, 600) << run.report();

    ASSERT_TRUE(run.wait_for_screen("catalog after the flood", catalog_of_three)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
