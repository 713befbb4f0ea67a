// A person playing alone at the program: the quick demo won by the host
// against its bot, then solo practice's catalog and a fresh tic-tac-toe
// board on which the bot answers the host's move. Real clicks and key
// presses through xdotool; each screen is waited for and checked at
// layout-fixed points against the palette. Keys tapped with no hold, as
// xdotool's key with no delay and a quick person's tap give them, act
// exactly once each, whether a tap falls between two of the program's
// frames at 60 frames a second or wholly inside one long frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kBoardBlue = kPaletteBoardBlue;
constexpr int32_t kCream = kPaletteCream;
constexpr int32_t kGold = kPaletteGold;

// Home's cards, two by two in the 1000-wide column: practice top right,
// the quick demo bottom right.
constexpr DesignPoint kDemoCard = {838, 716};

// The tic-tac-toe board: 720 x 720 centred in the main column, cells of 220
// from (670, 174). A cell's face is cream until a mark covers it; 60 right
// of the centre lies on either mark's body, clear of its white strokes.
DesignPoint cell_centre(int cell) {
    return {780.0 + 220.0 * (cell % 3), 284.0 + 220.0 * (cell / 3)};
}

bool marked(const Screen &s, int cell) {
    DesignPoint c = cell_centre(cell);
    return !s.shows({c.x + 60, c.y}, palette_rgb(kCream), 10);
}

// The board's blue frame left of the cells, with exactly these cells marked.
ScreenCheck board_with(std::initializer_list<int> cells) {
    std::vector<int> wanted(cells);
    return [wanted](const Screen &s) {
        if (!s.shows({655, 500}, palette_rgb(kBoardBlue))) return false;
        for (int cell = 0; cell < 9; ++cell) {
            bool want = std::find(wanted.begin(), wanted.end(), cell) != wanted.end();
            if (marked(s, cell) != want) return false;
        }
        return true;
    };
}

// The status card at the top of the right panel: gold while the host may
// tap an empty square.
bool host_to_move(const Screen &s) {
    return s.shows({1760, 420}, palette_rgb(kGold));
}

void tap(DesktopRun &run, int cell) {
    ASSERT_TRUE(run.click(cell_centre(cell))) << run.report();
}

TEST(DesktopLocalModes, DemoWonByTheHostThenPracticeOnAFreshBoard) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();

    // The demo: a fresh board in the in-game shell; its help dialog dims
    // the game and "Got it" closes it.
    ASSERT_TRUE(run.click(kDemoCard)) << run.report();
    std::optional<Screen> board = run.wait_for_screen("demo board", board_with({}));
    ASSERT_TRUE(board) << run.report();
    const Rgb panel = board->at(kShellRightPanel);
    ASSERT_TRUE(run.click(kShellHelpButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("demo help", [panel](const Screen &s) {
        return help_dialog(s) && darker(s.at(kShellRightPanel), panel);
    })) << run.report();
    ASSERT_TRUE(run.click(kDialogGotIt)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("demo after help", [panel](const Screen &s) {
        return board_with({})(s) && s.shows(kShellRightPanel, panel);
    })) << run.report();

    // The host opens, the bot answers each move on the next tick (centre,
    // corner 2, then the block at 3), and the host's fork wins: the results.
    tap(run, 0);
    ASSERT_TRUE(run.wait_for_screen("demo bot centre", board_with({0, 4}))) << run.report();
    tap(run, 8);
    ASSERT_TRUE(run.wait_for_screen("demo bot corner", board_with({0, 4, 8, 2}))) << run.report();
    tap(run, 6);
    ASSERT_TRUE(run.wait_for_screen("demo bot blocks", board_with({0, 4, 8, 2, 6, 3}))) << run.report();
    tap(run, 7);
    ASSERT_TRUE(run.wait_for_screen("demo won", results_overlay)) << run.report();

    // "Lobby" asks "Back to the home screen?", and "Go home" leads there.
    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("back home dialog", back_to_lobby_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after the demo", home_screen)) << run.report();

    // Practice: its catalog with the back button and every tile open; the
    // first tile starts tic-tac-toe on a fresh board, the host to move.
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", practice_catalog)) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(0))) << run.report();
    auto fresh = [](const Screen &s) { return board_with({})(s) && host_to_move(s); };
    ASSERT_TRUE(run.wait_for_screen("practice fresh board", fresh)) << run.report();
    tap(run, 4);
    ASSERT_TRUE(run.wait_for_screen("practice bot reply", board_with({4, 0}))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice host to move", host_to_move)) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The catalog's ten tiles, two rows of five, walked round by the arrows
// from the first: along the top row, down, back along the bottom row and
// up to the first again, one tile a key.
struct CatalogStep {
    const char *key;
    int tile;
};
constexpr CatalogStep kRoundTheCatalog[] = {{"Right", 1}, {"Right", 2}, {"Right", 3}, {"Right", 4}, {"Down", 9},
                                            {"Left", 8},  {"Left", 7},  {"Left", 6},  {"Left", 5},  {"Up", 0}};

// A keyboard-only host: from home to practice's catalog by the arrow keys
// and Return, held on until the catalog shows without starting its focused
// game; the focus ring goes round the ten tiles; Return opens tic-tac-toe,
// and the digits claim squares in reading order: 5 the middle on the top
// row, the keypad's 9 the bottom right.
TEST(DesktopLocalModes, KeysFromHomeThroughTheCatalogIntoTicTacToe) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Right")) << run.report();  // "Solo practice"
    ASSERT_TRUE(run.press_key("Return", practice_catalog)) << run.report();
    auto focused = [](int n) {
        return [n](const Screen &s) { return practice_catalog(s) && catalog_focused_on(n)(s); };
    };
    ASSERT_TRUE(run.wait_for_screen("keys catalog focus 0", focused(0))) << run.report();
    for (const CatalogStep &step : kRoundTheCatalog) {
        ASSERT_TRUE(run.press_key(step.key)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("keys catalog focus " + std::to_string(step.tile), focused(step.tile)))
            << run.report();
    }
    ASSERT_TRUE(run.press_key("Return")) << run.report();
    auto fresh = [](const Screen &s) { return board_with({})(s) && host_to_move(s); };
    ASSERT_TRUE(run.wait_for_screen("keys fresh board", fresh)) << run.report();
    ASSERT_TRUE(run.press_key("5")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("keys bot reply", board_with({4, 0}))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("keys host to move", host_to_move)) << run.report();
    ASSERT_TRUE(run.press_key("KP_9")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("keys keypad 9", [](const Screen &s) { return marked(s, 8); })) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// "Leave this game?" in the quick demo answered with Return: its safe
// choice, "Keep playing". The board stays, and the press never reaches the
// home screen's "Host a game".
TEST(DesktopLocalModes, ReturnInTheLeaveDialogKeepsPlaying) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.click(kDemoCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("demo board", board_with({}))) << run.report();
    ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave dialog", leave_game_dialog)) << run.report();
    ASSERT_TRUE(run.press_key("Return")) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    auto playing = [](const Screen &s) { return board_with({})(s) && host_to_move(s) && !leave_game_dialog(s); };
    ASSERT_TRUE(run.wait_for_screen("kept playing", playing)) << run.report();
    tap(run, 0);  // and the game goes on
    ASSERT_TRUE(run.wait_for_screen("demo bot centre", board_with({0, 4}))) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// A friend dropped out: the invite again, with the gold "Try again" in the
// invite card's right footer place (362, 728, 270 x 120).
bool dropped_out_screen(const Screen &s) {
    return invite_screen(s) && s.shows({420, 825}, palette_rgb(kGold));
}

// A phone seated at the home screen is sent nothing while the demo runs:
// the demo's session has no place for it.
TEST(DesktopLocalModes, APhoneJoinedAtHomeGetsNothingDuringTheDemo) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    TestPhone phone(run.join_link());
    ASSERT_TRUE(phone.connect()) << phone.notes();
    ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
    // The room view follows the join's answer in the same tick; then
    // anything else the room had queued for the phone.
    ASSERT_TRUE(phone.wait_for_room_view([](const RoomView &) { return true; })) << phone.notes();
    while (phone.next(1s)) {
    }

    ASSERT_TRUE(run.click(kDemoCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("demo board", board_with({}))) << run.report();
    tap(run, 4);
    ASSERT_TRUE(run.wait_for_screen("demo bot answers", board_with({4, 0}))) << run.report();
    std::optional<Envelope> sent = phone.next(2s);  // the demo's ticks have run: anything sent is on its way
    EXPECT_FALSE(sent.has_value()) << "kind " << (sent ? sent->kind() : 0) << " seat " << (sent ? sent->seat() : 0);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// A phone that leaves the host lobby's room brings the invite back with
// "Try again"; a phone joining again hands the room to the catalog.
TEST(DesktopLocalModes, APhoneLeavingTheLobbyBringsTryAgainAndItsReturnTheCatalog) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    {
        TestPhone phone(run.join_link());
        ASSERT_TRUE(phone.connect()) << phone.notes();
        ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
        ASSERT_TRUE(run.wait_for_screen("catalog", catalog_screen)) << run.report();
    }  // the phone leaves
    ASSERT_TRUE(run.wait_for_screen("friend dropped out", dropped_out_screen)) << run.report();
    TestPhone again(run.join_link());
    ASSERT_TRUE(again.connect()) << again.notes();
    ASSERT_GE(again.join(), 1) << again.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog again", catalog_screen)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// Keys tapped with no hold: a lost tap leaves the screen where it was, a
// tap taken twice moves it on one step too far.
using Tap = std::function<bool(DesktopRun &, const std::string &key)>;

// The screen a tap leads to shows, and after a few more frames still shows:
// the tap was neither lost nor taken twice.
void tap_to(DesktopRun &run, const Tap &tap, const std::string &key, const std::string &name,
            const ScreenCheck &check) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tap(run, key)) << run.report();
    ASSERT_TRUE(run.wait_for_screen(name, check)) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen(name + " still", check, kStepLimit)) << run.report();
}

// From home to practice's catalog, round its ten tiles and into
// tic-tac-toe, a square claimed and the leave dialog opened and closed, by
// taps alone.
void tap_through_home_catalog_and_game(const Tap &tap) {
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();

    // Home's focus steps from "Host a game" down, right and up to "Solo
    // practice", which Space opens: a tap lost would leave the focus on
    // another card.
    const struct {
        const char *key;
        int card;
    } home_steps[] = {{"Down", 2}, {"Right", 3}, {"Up", 4}};
    for (const auto &step : home_steps) {
        ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, step.key, std::string("home ") + step.key, home_focused_on(step.card)));
    }
    auto focused = [](int n) {
        return [n](const Screen &s) { return practice_catalog(s) && catalog_focused_on(n)(s); };
    };
    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "space", "practice catalog", focused(0)));

    // The catalog's focus one tile a tap, round to the first again: a tap
    // taken twice along a row would skip a tile.
    for (const CatalogStep &step : kRoundTheCatalog) {
        ASSERT_NO_FATAL_FAILURE(
            tap_to(run, tap, step.key, "catalog focus " + std::to_string(step.tile), focused(step.tile)));
    }

    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "Return", "fresh board",
                                   [](const Screen &s) { return board_with({})(s) && host_to_move(s); }));
    // The middle square, then the bot's corner; the keypad's 9 the bottom
    // right.
    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "5", "bot reply", [](const Screen &s) {
        return board_with({4, 0})(s) && host_to_move(s);
    }));
    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "KP_9", "keypad 9", [](const Screen &s) { return marked(s, 8); }));

    // Escape opens "Leave this game?" and a second tap closes it: once each.
    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "Escape", "leave dialog", leave_game_dialog));
    ASSERT_NO_FATAL_FAILURE(tap_to(run, tap, "Escape", "kept playing", [](const Screen &s) {
        return s.shows({655, 500}, palette_rgb(kBoardBlue)) && marked(s, 4) && !leave_game_dialog(s);
    }));

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// At 60 frames a second: taps of 5 ms and taps with no time between the
// press and the release, one after the other.
TEST(DesktopKeyTaps, ShortTapsAtSixtyFramesASecondEachActOnce) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    int taps = 0;
    ASSERT_NO_FATAL_FAILURE(tap_through_home_catalog_and_game(
        [&taps](DesktopRun &run, const std::string &key) { return run.tap_key(key, taps++ % 2 == 0 ? 5 : 0); }));
}

// A slow frame: each tap pressed and released while the program is between
// two pumps of its events.
TEST(DesktopKeyTaps, TapsWithinOneLongFrameEachActOnce) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    ASSERT_NO_FATAL_FAILURE(tap_through_home_catalog_and_game(
        [](DesktopRun &run, const std::string &key) { return run.tap_key_within_one_frame(key); }));
}

}  // namespace
}  // namespace talvex::desktop
