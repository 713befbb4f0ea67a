// The entry screens in a window smaller than the design canvas (1280 x 720,
// the canvas letterboxed at 0.64): home, the invite with a friend dropped
// out, and the catalog with three seats, its two-player tiles dimmed. Each
// capture is written to <build>/desktop-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>

#include "guest/core/ui/palette.h"
#include "guest/shell/catalog.h"
#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

Rgb palette(int32_t id) { return palette_rgb(id); }

constexpr int32_t kTopBar = kPaletteTopBar;
constexpr int32_t kRing = kPaletteCyan;
constexpr int32_t kCream = kPaletteCream;
constexpr int32_t kGold = kPaletteGold;
constexpr int32_t kDeepPanel = kPaletteDeepPanel;

// Relative luminance of a captured pixel, as the web's accessibility rules
// define it.
double luminance(Rgb p) {
    auto linear = [](uint8_t byte) {
        double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

// Home, letterboxed: the host card focused, and the wall of the title block
// dark enough for the gold heading (4.5:1) beside and below its texts.
bool letterboxed_home(const Screen &s) {
    if (s.shows({1000, 50}, palette(kTopBar)) || !s.shows({76, 476}, palette(kRing))) return false;
    const double gold = luminance(palette(kGold));
    for (DesignPoint p : {DesignPoint{1040, 120}, DesignPoint{1040, 300}, DesignPoint{700, 200}, DesignPoint{90, 350}}) {
        if ((gold + 0.05) / (luminance(s.at(p)) + 0.05) < 4.5) return false;
    }
    return true;
}

// A friend dropped out: both deep cards and the gold "Try again".
bool dropped_out_screen(const Screen &s) {
    return s.shows({1000, 50}, palette(kTopBar)) && s.shows({350, 830}, palette(kDeepPanel)) &&
           s.shows({1200, 262}, palette(kDeepPanel)) && s.shows({420, 825}, palette(kGold));
}

// Tile n's face at its bottom middle, between its two pills.
DesignPoint tile_face(int n) {
    return {shell::catalog_tile_x(n) + shell::catalog_tile_w() / 2,
            shell::catalog_tile_y(n) + shell::catalog_tile_h() - 14};
}

bool catalog_tiles(const Screen &s) {
    if (!s.shows({1000, 50}, palette(kTopBar))) return false;
    for (int n = 0; n < 10; ++n) {
        if (!s.shows(tile_face(n), palette(kCream))) return false;
    }
    return true;
}

// Three seats: the two-player games' tiles (slots 0, 3, 4, 8) dimmed evenly
// from their face's middle down to its bottom band, the others cream.
bool catalog_with_locks(const Screen &s) {
    if (!s.shows({1000, 50}, palette(kTopBar))) return false;
    for (int n = 0; n < 10; ++n) {
        const bool locked = n == 0 || n == 3 || n == 4 || n == 8;
        if (s.shows(tile_face(n), palette(kCream)) == locked) return false;
        if (!locked) continue;
        const DesignPoint face = tile_face(n), seam = {face.x, face.y - 25.5};
        if (!s.shows(seam, s.at({face.x, face.y - 16}), 3) || !s.shows(seam, s.at({face.x, face.y - 36}), 3)) {
            return false;
        }
    }
    return true;
}

TEST(DesktopSmallWindow, EntryScreensLetterboxedAt1280By720) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }, 30s))
        << run.report();
    ASSERT_TRUE(run.resize(1280, 720)) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 1280 && g.height == 720; }, 30s))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", letterboxed_home)) << run.report();

    ASSERT_TRUE(run.press_key("Return")) << run.report();
    {
        TestPhone phone(run.join_link());
        ASSERT_TRUE(phone.connect(30s)) << phone.notes();
        ASSERT_EQ(phone.join(30s), 1) << phone.notes() << run.report();
        ASSERT_TRUE(run.wait_for_screen("catalog", catalog_tiles)) << run.report();
    }  // the phone leaves
    ASSERT_TRUE(run.wait_for_screen("friend dropped out", dropped_out_screen)) << run.report();
    TestPhone first(run.join_link()), second(run.join_link());
    ASSERT_TRUE(first.connect(30s)) << first.notes();
    ASSERT_GE(first.join(30s), 1) << first.notes() << run.report();
    ASSERT_TRUE(second.connect(30s)) << second.notes();
    ASSERT_GE(second.join(30s), 1) << second.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog with three seats", catalog_with_locks)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
