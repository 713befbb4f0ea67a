// The harness's own captures of the program's window against xwd's dump of
// it: with the program stopped, so that nothing is drawn between the two,
// they are the same image pixel for pixel, at the window's first size and
// again after it was resized (a new shared segment for the new size). And a
// key name that maps to no key of the display is refused, not sent as some
// other key.
#include <gtest/gtest.h>

#include <string>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

// Both captures of the stopped program, compared; the first differing
// pixels are described.
void expect_same_captures(DesktopRun &run, const std::string &name, const ScreenCheck &home) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(run.wait_for_screen(name, home)) << run.report();
    ASSERT_TRUE(run.pause_program()) << run.report();
    std::optional<Screen> own = run.capture();
    std::optional<Screen> dump = run.capture_with_xwd();
    ASSERT_TRUE(run.resume_program()) << run.report();
    ASSERT_TRUE(own && dump) << run.report();
    // The stopped program's window shows home in both: neither capture is
    // blank or garbled.
    EXPECT_TRUE(home(*own));
    EXPECT_TRUE(home(*dump));
    ASSERT_EQ(own->image.width, dump->image.width);
    ASSERT_EQ(own->image.height, dump->image.height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < own->image.height; ++y) {
        for (int x = 0; x < own->image.width; ++x) {
            Rgb a = own->image.at(x, y), b = dump->image.at(x, y);
            if (a == b) continue;
            if (++differing <= 3) {
                first += " (" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(a.r) + "," +
                         std::to_string(a.g) + "," + std::to_string(a.b) + " vs " + std::to_string(b.r) + "," +
                         std::to_string(b.g) + "," + std::to_string(b.b);
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first differences (own vs xwd):" << first;
}

TEST(DesktopCapture, TheHarnessesOwnCaptureIsXwdsPixelForPixel) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.captures_in_process()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_NO_FATAL_FAILURE(expect_same_captures(run, "home 2000x900", home_screen));

    ASSERT_TRUE(run.resize(1280, 720)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 1280 && g.height == 720; }))
        << run.report();
    // Letterboxed at 0.64: home's focus ring, under no top bar.
    const ScreenCheck letterboxed_home = [](const Screen &s) {
        return !has_top_bar(s) && s.shows({76, 476}, palette_rgb(kPaletteCyan));
    };
    ASSERT_NO_FATAL_FAILURE(expect_same_captures(run, "home 1280x720", letterboxed_home));

    EXPECT_FALSE(run.key_down("NoSuchKeyName"));
    EXPECT_FALSE(run.key_down("ctrl+"));
    EXPECT_NE(run.report().find("\"NoSuchKeyName\" maps to no key"), std::string::npos) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
