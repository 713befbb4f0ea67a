// Naval grid at the program, end to end. In solo practice the host picks
// naval grid in the practice catalog and fires with real clicks through
// xdotool, a cell of the target sea then Fire!, against the practice bot:
// thirteen misses, then the bot's whole fleet, after which the results
// overlay shows the host's win. In a hosted room the phone page in headless
// Chromium (naval_grid_phone_page.mjs) fires from seat 1 through its buttons
// while the host fires by clicks, and each side's screen shows the other's
// shots. The practice game comes from the game's own rules and bot run here
// (round 1 deals with seed 794), so every screen waited for is known; the
// room's fleets are dealt at random, so its checks follow what the page
// reports of its own sea. Each screen is checked at layout-fixed points of
// naval_grid_screen.h against the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

namespace ng = board_games;

constexpr int32_t kGameNaval = 5;
constexpr int kNavalTile = 4;  // game 5 on the catalog's first page

// One of the two seas on the canvas: its cells' corner and side, and the
// side of a landed marker centred in a cell.
struct SeaLayout {
    double left, top, cell, marker;
};
constexpr SeaLayout kTargetSea = {ng::kNavalBoardLeft, ng::kNavalBoardTop, ng::kNavalCell, ng::kNavalSeaMarker};
constexpr SeaLayout kOwnSea = {ng::kNavalOwnLeft, ng::kNavalOwnTop, ng::kNavalOwnCell, ng::kNavalOwnMarker};

DesignPoint cell_centre(const SeaLayout &sea, int cell) {
    return {sea.left + sea.cell * (cell % ng::kNavalSide + 0.5), sea.top + sea.cell * (cell / ng::kNavalSide + 0.5)};
}

// How much of a cell's marker square shows the coral of a hit's disc: about
// a third under a hit (a quarter with the impact's flash over it), next to
// nothing under the aim's small coral middle, none on water, a hull or a
// miss.
double coral_share(const Screen &s, const SeaLayout &sea, int cell) {
    const DesignPoint c = cell_centre(sea, cell);
    const int steps = static_cast<int>(sea.marker);
    const Rgb coral = palette_rgb(kPaletteCoral);
    int coral_points = 0;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const DesignPoint p = {c.x - sea.marker / 2 + i + 0.5, c.y - sea.marker / 2 + j + 0.5};
            coral_points += s.shows(p, coral, 14) ? 1 : 0;
        }
    }
    return static_cast<double>(coral_points) / (steps * steps);
}
bool shows_hit(const Screen &s, const SeaLayout &sea, int cell) {
    return coral_share(s, sea, cell) > 0.1;
}
// A miss: the splash ring's cream dot in the middle of the cell (the
// impact's flash leaves the middle open).
bool shows_miss(const Screen &s, const SeaLayout &sea, int cell) {
    return s.shows(cell_centre(sea, cell), palette_rgb(kPaletteCream), 14) && coral_share(s, sea, cell) < 0.05;
}
// The aim on a picked cell: the sight's coral middle.
bool shows_aim(const Screen &s, int cell) {
    return s.shows(cell_centre(kTargetSea, cell), palette_rgb(kPaletteCoral), 14);
}

// The status card at the top of the right panel: gold while the host is to
// pick a target or fire.
DesignPoint status_point(void) {
    ui_begin_panel(3);
    return {ui_rect_x_get() + ui_rect_w_get() / 2, ui_rect_y_get() + 184};
}
bool host_to_fire(const Screen &s) {
    return s.shows(status_point(), palette_rgb(kPaletteGold));
}
DesignPoint fire_centre(void) {
    return {ng::kNavalFireX + ng::kNavalFireW / 2, ng::kNavalFireY + ng::kNavalFireH / 2};
}

// One side's shots at a sea: cell and whether it hit.
struct Shot {
    int cell = 0;
    bool hit = false;
};

// The sea shows these shots, hits and misses, and no mark on any other
// cell (no coral; on the target sea, water in the middle too).
bool sea_shows(const Screen &s, const SeaLayout &sea, const std::vector<Shot> &shots, bool target) {
    std::vector<int> shot_at(ng::kNavalCells, -1);
    for (const Shot &shot : shots) shot_at[static_cast<size_t>(shot.cell)] = shot.hit ? 1 : 0;
    for (int cell = 0; cell < ng::kNavalCells; ++cell) {
        const int mark = shot_at[static_cast<size_t>(cell)];
        if (mark == 1 && !shows_hit(s, sea, cell)) return false;
        if (mark == 0 && !shows_miss(s, sea, cell)) return false;
        if (mark < 0 && coral_share(s, sea, cell) > 0.05) return false;
        if (mark < 0 && target && s.shows(cell_centre(sea, cell), palette_rgb(kPaletteCream), 14)) return false;
    }
    return true;
}

// Both seas as the host sees them after these shots.
ScreenCheck seas_show(const std::vector<Shot> &host, const std::vector<Shot> &opponent) {
    return [host, opponent](const Screen &s) {
        return sea_shows(s, kTargetSea, host, true) && sea_shows(s, kOwnSea, opponent, false);
    };
}

// The results overlay after the host's win: its gold badge disc.
bool host_win_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kPaletteGold));
}

std::string cell_name(int cell) {
    return std::string(1, static_cast<char>('A' + cell % ng::kNavalSide)) + std::to_string(cell / ng::kNavalSide + 1);
}
int cell_of(const char *name) {
    return (name[0] - 'A') + ng::kNavalSide * (std::stoi(name + 1) - 1);
}

// The Fire control is lit (its coral chip, left of its star): a tap there
// fires.
bool fire_lit(const Screen &s) {
    return s.shows({ng::kNavalFireX + 52, ng::kNavalFireY + ng::kNavalFireH / 2}, palette_rgb(kPaletteCoral));
}

// The host picks the cell and fires; the caller waits for what follows. A
// person taps Fire once the pick shows on their turn: the screen that shows
// it has Fire lit, whatever the screen still plays of earlier shots.
void host_fires(DesktopRun &run, int cell, const std::string &notes) {
    const std::string name = "aim " + cell_name(cell);
    ASSERT_TRUE(run.click(cell_centre(kTargetSea, cell))) << name << "\n" << notes << run.report();
    const std::optional<Screen> aimed =
        run.wait_for_screen(name, [cell](const Screen &s) { return shows_aim(s, cell) && host_to_fire(s); });
    ASSERT_TRUE(aimed) << notes << run.report();
    ASSERT_TRUE(fire_lit(*aimed)) << "Fire is not lit on the host's turn, aiming at " << cell_name(cell) << "\n"
                                  << notes << run.report();
    ASSERT_TRUE(run.click(fire_centre())) << "fire at " << cell_name(cell) << "\n" << notes << run.report();
}

// Practice round 1: the host's fleet A4-A7, I6-I8, C6-C8, G2-G3; the bot's
// E4-E7, G2-G4, B5-D5, I4-I5.
constexpr int32_t kPracticeSeed = 794;
const char *const kHostFleet[] = {"A4", "A5", "A6", "A7", "I6", "I7", "I8", "C6", "C7", "C8", "G2", "G3"};
const char *const kBotFleet[] = {"E4", "E5", "E6", "E7", "G2", "G3", "G4", "B5", "C5", "D5", "I4", "I5"};
// Thirteen cells of open water, then the bot's fleet.
const char *const kHostTargets[] = {"A1", "C1", "E1", "H1", "J1", "B3", "D3", "F3", "J3", "A9", "D9", "G10", "J10",
                                    "E4", "E5", "E6", "E7", "G2", "G3", "G4", "B5", "C5", "D5", "I4", "I5"};

// A shot's turn: the host's shot and the bot's replies after it.
struct Turn {
    Shot host;
    std::vector<Shot> replies;
};

// The host's shots played out here on the game's own rules, each followed
// by the bot's shots while it is the bot's turn; stops at the first shot the
// rules refuse (a wrong list), which the caller sees as a shorter plan.
std::vector<Turn> play_out(void) {
    std::vector<Turn> turns;
    ng::naval_reset();
    if (ng::naval_start(kPracticeSeed, 3, 2) != 1) return turns;
    for (const char *target : kHostTargets) {
        const int cell = cell_of(target);
        if (ng::naval_fire(0, cell) != 0) break;
        Turn turn{{cell, naval_last_outcome != ng::kNavalOutcomeMiss}, {}};
        while (naval_phase == 1 && naval_current_seat == 1) {
            const int reply = shell::practice_naval_bot_target(1);
            if (ng::naval_fire(1, reply) != 0) break;
            turn.replies.push_back({reply, naval_last_outcome != ng::kNavalOutcomeMiss});
        }
        turns.push_back(turn);
    }
    return turns;
}

// Game time a hurried wait for the bot's reply runs ahead at a time.
constexpr std::chrono::milliseconds kBotSlice{1000};

TEST(DesktopNaval, PractiseAWholeGameWonByClicksAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    const std::vector<Turn> turns = play_out();
    for (const char *cell : kHostFleet) EXPECT_EQ(ng::naval_has_ship(0, cell_of(cell)), 1) << cell;
    for (const char *cell : kBotFleet) EXPECT_EQ(ng::naval_has_ship(1, cell_of(cell)), 1) << cell;
    ASSERT_EQ(turns.size(), std::size(kHostTargets)) << "the rules refused shot " << turns.size() + 1;
    EXPECT_EQ(naval_phase, 2);
    EXPECT_EQ(naval_winner_seat, 0);
    // Thirteen misses, then every shot a hit; the bot's shots one a turn
    // until the host's winning 25th: misses, then G3 hit and G2 sunk.
    std::vector<Shot> bot;
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].host.hit, i >= 13) << i;
        EXPECT_EQ(turns[i].replies.size(), i + 1 < turns.size() ? 1u : 0u) << i;
        bot.insert(bot.end(), turns[i].replies.begin(), turns[i].replies.end());
    }
    ASSERT_EQ(bot.size(), 24u);
    for (size_t i = 0; i < 13; ++i) EXPECT_FALSE(bot[i].hit) << i;
    EXPECT_EQ(cell_name(bot[13].cell), "G3");
    EXPECT_TRUE(bot[13].hit);
    EXPECT_EQ(cell_name(bot[14].cell), "G2");
    EXPECT_TRUE(bot[14].hit);
    ASSERT_FALSE(HasFailure()) << "the plan is not the game the host must win";

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kNavalTile));
    ASSERT_TRUE(run.wait_for_screen("naval start", [](const Screen &s) {
        return seas_show({}, {})(s) && host_to_fire(s);
    })) << run.report();

    std::vector<Shot> host_shots, bot_shots;
    for (size_t i = 0; i < turns.size(); ++i) {
        const Turn &turn = turns[i];
        ASSERT_NO_FATAL_FAILURE(host_fires(run, turn.host.cell, ""));
        host_shots.push_back(turn.host);
        if (i + 1 == turns.size()) break;
        bot_shots.insert(bot_shots.end(), turn.replies.begin(), turn.replies.end());
        const std::string name = "shot " + std::to_string(i + 1) + " " + cell_name(turn.host.cell) + ", bot " +
                                 cell_name(turn.replies.back().cell);
        const ScreenCheck seas = seas_show(host_shots, bot_shots);
        // The bot's think and the shots' animations run on the game clock;
        // the host's turn then waits for its click, so a slice of any
        // length passes nothing by.
        ASSERT_TRUE(run.wait_for_screen_hurried(
            name, [&](const Screen &s) { return host_to_fire(s) && seas(s); }, kBotSlice))
            << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("host won", host_win_results)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "naval_grid_phone_page.mjs";

// The page's sea strings ("step saw own=... sea=..."): 100 characters from
// cell 0, '.' water, 's' a ship, 'x' a hit, 'o' a miss.
std::string field(const std::string &line, const std::string &name) {
    const size_t at = line.find(name + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 1;
    return line.substr(from, line.find(' ', from) - from);
}

// In a hosted room the fleets are dealt at random, so the host learns seat
// 1's fleet from the page's own sea: its first shot goes to a corner, the
// rest at that fleet. The page fires at three cells of its own through its
// buttons and each time reports whether it hit; the host's screen shows each
// of the page's shots as the page saw it land, and its own as seat 1's fleet
// says. Screenshots of the page mid-game go beside the run's captures.
TEST(DesktopNaval, ThePhonePageFiresFromSeatOneAgainstTheHostsClicks) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    const std::vector<int> page_targets = {cell_of("A1"), cell_of("B2"), cell_of("C3")};
    std::string page_steps;
    for (int cell : page_targets) page_steps += std::to_string(cell) + ",";
    page_steps += "shoot:playing";

    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, page_steps));
    ASSERT_TRUE(run.click(catalog_tile_centre(kNavalTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kGameNaval)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("game", [](const Screen &s) { return seas_show({}, {})(s) && host_to_fire(s); }))
        << page.log() << run.report();

    std::vector<Shot> host_shots, page_shots;
    std::string seat1_sea;  // seat 1's own sea as the page last showed it
    int next_ship = 0;      // where to look for seat 1's next unhit ship cell
    const int first = cell_of("J10");
    for (size_t i = 0; i <= page_targets.size(); ++i) {
        int cell = first;
        if (i > 0) {
            while (next_ship < ng::kNavalCells && (seat1_sea[static_cast<size_t>(next_ship)] != 's')) ++next_ship;
            ASSERT_LT(next_ship, ng::kNavalCells) << seat1_sea;
            cell = next_ship++;
        }
        ASSERT_NO_FATAL_FAILURE(host_fires(run, cell, page.log()));
        if (i == page_targets.size()) {
            // The last shot lands; the page is to fire again, so the host's
            // status is no longer gold.
            host_shots.push_back({cell, true});
            const ScreenCheck seas = seas_show(host_shots, page_shots);
            ASSERT_TRUE(
                run.wait_for_screen("host's last shot", [&](const Screen &s) { return !host_to_fire(s) && seas(s); }))
                << page.log() << run.report();
            break;
        }
        // The page, to fire, shows the host's shot on its own sea.
        const std::string saw = wait_for_page_line(page, "step saw own=", static_cast<int>(i), kStepLimit);
        seat1_sea = field(saw, "own");
        ASSERT_EQ(seat1_sea.size(), static_cast<size_t>(ng::kNavalCells)) << page.log();
        const char mark = seat1_sea[static_cast<size_t>(cell)];
        EXPECT_TRUE(mark == 'x' || mark == 'o') << cell_name(cell) << " in " << seat1_sea;
        if (i == 0) {
            EXPECT_EQ(std::count(seat1_sea.begin(), seat1_sea.end(), 's') +
                          std::count(seat1_sea.begin(), seat1_sea.end(), 'x'),
                      ng::kNavalFleetCells)
                << seat1_sea;
        }
        host_shots.push_back({cell, mark == 'x'});
        // Its shot, as it saw it land.
        const std::string fired = wait_for_page_line(page, "step fired ", static_cast<int>(i), kStepLimit);
        const std::string expected = "step fired " + std::to_string(page_targets[i]) + " ";
        ASSERT_EQ(fired.rfind(expected, 0), 0u) << fired << "\n" << page.log();
        page_shots.push_back({page_targets[i], fired.compare(expected.size(), 3, "hit") == 0});
        const ScreenCheck seas = seas_show(host_shots, page_shots);
        ASSERT_TRUE(run.wait_for_screen("page's shot " + std::to_string(i + 1),
                                        [&](const Screen &s) { return host_to_fire(s) && seas(s); }))
            << page.log() << run.report();
    }

    EXPECT_NE(wait_for_page_line(page, "shots playing", 0, kStepLimit), "") << page.log();
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
