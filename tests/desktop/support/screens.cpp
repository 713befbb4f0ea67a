/*
 * Recognises the program's screens by comparing a few points, given in design units, with palette
 * colours. Checks without a parameter are plain predicates; those that depend on a tile, focus or
 * card colour return a closure that keeps the value for later polling by wait_for_screen. Screens
 * that look alike are told apart by a point that must not have a colour, so moving a sampled point
 * can make two checks hold at once. The open_practice helpers put the checks to use, waiting for
 * each screen before clicking on it.
 */
#include "screens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "guest/core/ui/palette.h"
#include "guest/shell/catalog.h"

namespace talvex::desktop {

Rgb palette_rgb(int32_t id) {
    // Expects channels from 0 to 1: 0.5 * 255 = 127.5 rounds to 128. A value outside that range
    // would not fit the byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return {byte(ui_palette_r(id)), byte(ui_palette_g(id)), byte(ui_palette_b(id))};
}

bool has_top_bar(const Screen &s) {
    return s.shows({1000, 50}, palette_rgb(kPaletteTopBar));
}

bool darker(Rgb dim, Rgb lit) {
    // The margin is on the sum of the three channels: against a lit sum of 300, 279 is darker and
    // 280 is not.
    return dim.r + dim.g + dim.b + 20 < lit.r + lit.g + lit.b;
}

bool home_screen(const Screen &s) {
    // The cyan point is the focus ring of the card with action 1, so this holds only while that
    // card has the focus.
    return !has_top_bar(s) && s.shows({76, 476}, palette_rgb(kPaletteCyan)) &&
           s.shows({540, 430}, palette_rgb(kPaletteGold)) && s.shows({1150, 300}, palette_rgb(kPaletteCream)) &&
           s.shows({1500, 700}, palette_rgb(kPaletteCream));
}

// The ring lies 4 units left of a focused card, halfway down.
ScreenCheck home_focused_on(int focused) {
    return [focused](const Screen &s) {
        struct Card {
            int action;
            DesignPoint ring;
        };
        // The actions do not follow reading order: the top row is 1 and 4, the bottom row 2 and 3.
        const Card cards[] = {{1, {76, 476}}, {4, {592, 476}}, {2, {76, 716}}, {3, {592, 716}}};
        if (has_top_bar(s) || !s.shows({1500, 700}, palette_rgb(kPaletteCream))) return false;
        for (const Card &card : cards) {
            // Every ring has to agree, so a second lit ring fails the check as surely as a missing
            // one.
            if (s.shows(card.ring, palette_rgb(kPaletteCyan)) != (card.action == focused)) return false;
        }
        return true;
    };
}

bool invite_screen(const Screen &s) {
    return has_top_bar(s) && s.shows({350, 830}, palette_rgb(kPaletteDeepPanel)) &&
           s.shows({1200, 262}, palette_rgb(kPaletteDeepPanel));
}

DesignPoint catalog_tile_point(int n, double dx, double dy) {
    // Offsets count from the tile's corner and may be negative, as for the focus ring outside its
    // left edge.
    return {shell::catalog_tile_x(n) + dx, shell::catalog_tile_y(n) + dy};
}

DesignPoint catalog_tile_centre(int n) {
    return catalog_tile_point(n, shell::catalog_tile_w() / 2, shell::catalog_tile_h() / 2);
}

ScreenCheck catalog_tile_open(int n) {
    return [n](const Screen &s) {
        return has_top_bar(s) && s.shows(catalog_tile_point(n, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                                         palette_rgb(kPaletteCream));
    };
}

bool catalog_screen(const Screen &s) {
    // All ten tiles must be open, so the catalog of a room still short of players for one of them
    // does not pass.
    for (int n = 0; n < 10; ++n) {
        if (!catalog_tile_open(n)(s)) return false;
    }
    return true;
}

// The ring lies 4 units left of a focused tile, halfway down.
ScreenCheck catalog_focused_on(int focused) {
    // Reads nothing but the ten ring points, so it does not prove that the catalog is showing;
    // pair it with catalog_screen.
    return [focused](const Screen &s) {
        for (int n = 0; n < 10; ++n) {
            bool ring = s.shows(catalog_tile_point(n, -4, shell::catalog_tile_h() / 2), palette_rgb(kPaletteCyan));
            if (ring != (n == focused)) return false;
        }
        return true;
    };
}

bool practice_catalog(const Screen &s) {
    // The room's catalog can have the same ten open tiles; the difference is this one point, which
    // must not show the bar's colour.
    return catalog_screen(s) && !s.shows({84, 56}, palette_rgb(kPaletteTopBar));
}

void open_practice_catalog(DesktopRun &run) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", practice_catalog)) << run.report();
}

// The top bar is read above the title row: a long game description runs
// under the middle of the bar where has_top_bar looks.
ScreenCheck pregame_ready(int32_t card_colour) {
    return [card_colour](const Screen &s) {
        // card_colour is a palette id. Its point is what separates the pregame screens of games
        // with different card colours.
        return s.shows({1000, 14}, palette_rgb(kPaletteTopBar)) && s.shows({70, 400}, palette_rgb(card_colour)) &&
               s.shows({1905, 56}, palette_rgb(kPaletteCyan)) && s.shows({1540, 791}, palette_rgb(kPaletteGold));
    };
}

bool help_dialog(const Screen &s) {
    // leave_game_dialog has gold at (600, 600), so ruling that out keeps the two dialogs apart.
    return s.shows({1000, 450}, palette_rgb(kPaletteCream)) && s.shows({860, 640}, palette_rgb(kPaletteGold)) &&
           !s.shows({600, 600}, palette_rgb(kPaletteGold));
}

bool back_to_lobby_dialog(const Screen &s) {
    // Close to the two spots leave_game_dialog reads, but cream and gold here against gold and
    // coral there.
    return s.shows({588, 590}, palette_rgb(kPaletteCream)) && s.shows({1036, 590}, palette_rgb(kPaletteGold));
}

bool leave_game_dialog(const Screen &s) {
    return s.shows({600, 600}, palette_rgb(kPaletteGold)) && s.shows({1050, 600}, palette_rgb(kPaletteCoral));
}

bool results_overlay(const Screen &s) {
    return s.shows({1000, 570}, palette_rgb(kPaletteCream)) && s.shows({500, 640}, palette_rgb(kPaletteGold)) &&
           s.shows({1204, 640}, palette_rgb(kPaletteCream));
}

bool results_overlay_waiting(const Screen &s) {
    // Differs from results_overlay only in the point at (500, 640), which must not be gold, so one
    // picture never passes both.
    return s.shows({1000, 570}, palette_rgb(kPaletteCream)) && !s.shows({500, 640}, palette_rgb(kPaletteGold)) &&
           s.shows({1204, 640}, palette_rgb(kPaletteCream));
}

void open_practice_tile(DesktopRun &run, int n) {
    // A fatal assertion leaves only open_practice_catalog; without this wrapper the click would
    // still be sent to whatever screen is up.
    ASSERT_NO_FATAL_FAILURE(open_practice_catalog(run));
    ASSERT_TRUE(run.click(catalog_tile_centre(n))) << run.report();
}

DesignPoint seat_card_point(int row) {
    // Rows are 104 units apart: row 0 gives y = 280, row 2 gives 236 + 208 + 44 = 488.
    return {300, 236 + 104.0 * row + 44};
}

bool seat_card_departed(const Screen &s, int row) {
    // Anything dark enough at this point passes, so the seat cards must already be on screen.
    return darker(s.at(seat_card_point(row)), palette_rgb(kPaletteBoardBlue));
}

}  // namespace talvex::desktop
