// The program's window on a real X display: it grows to the guest's design
// size, shows complete frames, and Escape ends the run normally.
#include <gtest/gtest.h>

#include "support/desktop_run.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

TEST(DesktopWindow, GrowsToTheDesignSizeAndQuitsOnEscape) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    EXPECT_EQ(run.join_link().rfind("http://127.0.0.1:", 0), 0u) << run.join_link();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    // It opened at 1280 x 720 centred on the 2800 x 1400 screen and grew
    // from that corner.
    auto grown = run.geometry();
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->x, (2800 - 1280) / 2);
    EXPECT_EQ(grown->y, (1400 - 720) / 2);
    // The capture is the whole window, and the canvas fills it one to one.
    auto drawn = run.wait_for_screen(
        "design size", [](const Screen &s) { return s.image.width == 2000 && s.image.height == 900; });
    ASSERT_TRUE(drawn) << run.report();
    EXPECT_EQ(drawn->map.scale, 1.0);
    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
    EXPECT_NE(run.program_log().find("Talvex quit requested: Escape key"), std::string::npos) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
