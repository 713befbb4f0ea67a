// Checkers in solo practice at the program: the host picks checkers in the
// practice catalog, selects a man with one click and moves it with another,
// and the bot answers. Real clicks through xdotool; each screen is waited
// for and checked at layout-fixed points against the palette.
#include <gtest/gtest.h>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr int32_t kBlue = kPaletteCyan;   // side 0's men, the host's
constexpr int32_t kRed = kPaletteCoral;   // side 1's men, the bot's
constexpr int32_t kGold = kPaletteGold;   // the selected square's frame, the status card on the host's turn
constexpr int32_t kDarkSquare = 15;       // a playable square
constexpr int kCheckersTile = 3;          // game 4 on the catalog's first page
constexpr DesignPoint kPracticeCard = {838, 476};

// The board: 736 x 736 centred in the main column, its 88-unit squares from
// (648, 152); square s on row s / 4, column 2 (s % 4) + 1 on even rows and
// 2 (s % 4) on odd ones.
DesignPoint square_corner(int square) {
    int row = square / 4;
    int column = 2 * (square % 4) + (row % 2 == 0 ? 1 : 0);
    return {648.0 + 88 * column, 152.0 + 88 * row};
}
DesignPoint square_centre(int square) {
    DesignPoint c = square_corner(square);
    return {c.x + 44, c.y + 44};
}
// A piece's face is its side's colour at its centre; an empty playable
// square shows the square's own blue there.
bool square_shows(const Screen &s, int square, int32_t colour) {
    return s.shows(square_centre(square), palette_rgb(colour), 10);
}
// The status card at the top of the right panel: gold while the host is to
// pick a piece or a square.
bool host_to_move(const Screen &s) {
    return s.shows({1760, 420}, palette_rgb(kGold));
}

bool start_position(const Screen &s) {
    for (int square = 0; square < 32; ++square) {
        int32_t colour = square < 12 ? kRed : square >= 20 ? kBlue : kDarkSquare;
        if (!square_shows(s, square, colour)) return false;
    }
    return host_to_move(s);
}

TEST(DesktopCheckers, PractiseAMoveAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kPracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", practice_catalog)) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kCheckersTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("checkers start", start_position)) << run.report();

    // The first click selects the man on 21: its square framed in gold.
    ASSERT_TRUE(run.click(square_centre(21))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("checkers selected", [](const Screen &s) {
        DesignPoint c = square_corner(21);
        return s.shows({c.x + 4, c.y + 44}, palette_rgb(kGold), 10) && host_to_move(s);
    })) << run.report();

    // The second moves it to 17; the bot answers and the host is to move.
    ASSERT_TRUE(run.click(square_centre(17))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("checkers bot answered", [](const Screen &s) {
        int red_home = 0;
        for (int square = 0; square < 12; ++square) red_home += square_shows(s, square, kRed) ? 1 : 0;
        return square_shows(s, 17, kBlue) && square_shows(s, 21, kDarkSquare) && red_home == 11 && host_to_move(s);
    })) << run.report();

    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
