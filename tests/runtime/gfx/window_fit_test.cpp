// The window's size and place for the guest's 2000 x 900 request on
// displays of every kind: kept when it fits, else the largest 20:9 size
// inside the usable bounds, centred there.
#include "runtime/gfx/window_fit.h"

#include <gtest/gtest.h>

namespace talvex::test {
namespace {

TEST(WindowFit, TheDesignSizeOnDisplaysOfEveryShape) {
    struct Case {
        const char *display;
        WindowArea usable;
        WindowBorders borders;
        WindowArea window;
    };
    const Case cases[] = {
        {"1920 x 1080", {0, 0, 1920, 1080}, {}, {0, 108, 1920, 864}},
        {"1366 x 768 laptop", {0, 0, 1366, 768}, {}, {0, 77, 1366, 614}},
        {"3840 x 2160", {0, 0, 3840, 2160}, {}, {920, 630, 2000, 900}},
        {"exactly 2000 x 900", {0, 0, 2000, 900}, {}, {0, 0, 2000, 900}},
        {"portrait 1080 x 1920", {0, 0, 1080, 1920}, {}, {0, 717, 1080, 486}},
        // A panel at the top and a second display to the left: the window
        // stays inside this display's usable part.
        {"1920 x 1040 below a panel, right of another display", {1920, 40, 1920, 1040}, {}, {1920, 128, 1920, 864}},
        // Borders take their share: the client area is what remains.
        {"1920 x 1080 with a title bar", {0, 0, 1920, 1080}, {30, 2, 2, 2}, {2, 123, 1916, 862}},
        // A display wide enough but too low: the height decides.
        {"3440 x 800 ultra-wide", {0, 0, 3440, 800}, {}, {831, 0, 1777, 800}},
    };
    for (const Case &c : cases) {
        WindowArea got = fit_window(2000, 900, c.usable, c.borders);
        EXPECT_EQ(got.x, c.window.x) << c.display;
        EXPECT_EQ(got.y, c.window.y) << c.display;
        EXPECT_EQ(got.width, c.window.width) << c.display;
        EXPECT_EQ(got.height, c.window.height) << c.display;
        EXPECT_LE(got.x + got.width + c.borders.right, c.usable.x + c.usable.width) << c.display;
        EXPECT_LE(got.y + got.height + c.borders.bottom, c.usable.y + c.usable.height) << c.display;
    }
}

// A display narrower than its borders still gives a window of at least one
// pixel each way.
TEST(WindowFit, BordersWiderThanTheDisplayLeaveOnePixel) {
    WindowArea got = fit_window(2000, 900, {0, 0, 10, 10}, {20, 20, 20, 20});
    EXPECT_EQ(got.width, 1);
    EXPECT_EQ(got.height, 1);
}

}  // namespace
}  // namespace talvex::test
