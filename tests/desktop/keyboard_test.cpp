// A host with the keyboard alone. The arrows move the focus to the
// neighbour in the direction pressed on the home screen (two rows of two
// cards) and in the catalog (two rows of five tiles), staying put at an
// edge; Left never leaves the catalog, not even the room's with a phone
// seated. At a game's end the results card and every dialog over it have a
// focus ring on one button, which Left, Right and Tab move and Return
// activates; a Return held on from one screen does nothing on the next.
// Real key presses through xdotool; each screen is waited for and checked
// at layout-fixed points against the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/busy_core.h"
#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

// The focus ring shows 4 units left of its button, halfway down: the
// results card's "Play again" (488, 610) and "Lobby" (1192, 610), 120
// high; a dialog's left (576, 570) and right (1024, 570) buttons.
constexpr DesignPoint kPlayAgainRing = {484, 670};
constexpr DesignPoint kLobbyRing = {1188, 670};
constexpr DesignPoint kDialogLeftRing = {572, 630};
constexpr DesignPoint kDialogRightRing = {1020, 630};

bool ring_at(const Screen &s, DesignPoint p) {
    return s.shows(p, palette_rgb(kPaletteCyan));
}

// The results card with the ring on "Lobby" or on "Play again".
ScreenCheck card_focused(bool lobby) {
    return [lobby](const Screen &s) {
        return results_overlay(s) && ring_at(s, kLobbyRing) == lobby && ring_at(s, kPlayAgainRing) != lobby;
    };
}

// A dialog with the ring on its right or its left button.
ScreenCheck dialog_focused(bool (*dialog)(const Screen &), bool right) {
    return [dialog, right](const Screen &s) {
        return dialog(s) && ring_at(s, kDialogRightRing) == right && ring_at(s, kDialogLeftRing) != right;
    };
}

// The tic-tac-toe board: cells of 220 from (670, 174); a cell's face is
// cream until a mark covers it, and 60 right of its centre lies on either
// mark's body.
bool marked(const Screen &s, int cell) {
    return !s.shows({840.0 + 220.0 * (cell % 3), 284.0 + 220.0 * (cell / 3)}, palette_rgb(kPaletteCream), 10);
}

// The board's blue frame with exactly these cells marked.
ScreenCheck board_with(std::vector<int> cells) {
    return [cells](const Screen &s) {
        if (!s.shows({655, 500}, palette_rgb(kPaletteBoardBlue))) return false;
        for (int cell = 0; cell < 9; ++cell) {
            if (marked(s, cell) != (std::find(cells.begin(), cells.end(), cell) != cells.end())) return false;
        }
        return true;
    };
}

struct Step {
    const char *key;
    int focus;  // the card's action on home, the tile on the catalog
};

// Each key pressed, then the focus where it points, and still there a few
// frames later: the key acted once.
void press_through(DesktopRun &run, const std::string &screen, const std::vector<Step> &steps,
                   ScreenCheck (*focused)(int)) {
    int n = 0;
    for (const Step &step : steps) {
        const std::string name = screen + " " + std::to_string(++n) + " " + step.key;
        SCOPED_TRACE(name);
        ASSERT_TRUE(run.press_key(step.key)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(name, focused(step.focus))) << run.report();
        ASSERT_TRUE(run.settle()) << run.report();
        ASSERT_TRUE(run.wait_for_screen(name + " still", focused(step.focus))) << run.report();
    }
}

ScreenCheck practice_tile_focused(int n) {
    return [n](const Screen &s) { return practice_catalog(s) && catalog_focused_on(n)(s); };
}

ScreenCheck room_tile_focused(int n) {
    return [n](const Screen &s) { return catalog_screen(s) && catalog_focused_on(n)(s); };
}

TEST(DesktopKeyboard, ArrowsMoveWhereTheyPointOnHomeAndInTheCatalog) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_focused_on(1))) << run.report();
    // "Host a game" and "Solo practice" above, "Join a game" and "Quick
    // demo" below; every arrow once against an edge.
    ASSERT_NO_FATAL_FAILURE(press_through(run, "home",
                                          {{"Right", 4},
                                           {"Right", 4},
                                           {"Up", 4},
                                           {"Down", 3},
                                           {"Down", 3},
                                           {"Left", 2},
                                           {"Left", 2},
                                           {"Up", 1},
                                           {"Up", 1},
                                           {"Right", 4}},
                                          home_focused_on));
    ASSERT_TRUE(run.press_key("Return", practice_catalog)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", practice_tile_focused(0))) << run.report();
    ASSERT_NO_FATAL_FAILURE(press_through(run, "catalog",
                                          {{"Up", 0},
                                           {"Left", 0},
                                           {"Right", 1},
                                           {"Down", 6},
                                           {"Down", 6},
                                           {"Right", 7},
                                           {"Right", 8},
                                           {"Right", 9},
                                           {"Right", 9},
                                           {"Up", 4},
                                           {"Left", 3},
                                           {"Left", 2},
                                           {"Left", 1},
                                           {"Left", 0},
                                           {"Left", 0},
                                           {"Down", 5}},
                                          practice_tile_focused));
    // Escape is the way back.
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home again", home_focused_on(1))) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The room's catalog with a phone seated: Left at the first tile stays on
// it, in the room.
TEST(DesktopKeyboard, LeftStaysInTheRoomsCatalog) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    TestPhone phone(run.join_link());
    ASSERT_TRUE(phone.connect()) << phone.notes();
    ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("room catalog", room_tile_focused(0))) << run.report();
    ASSERT_NO_FATAL_FAILURE(
        press_through(run, "room catalog", {{"Left", 0}, {"Right", 1}, {"Left", 0}, {"Left", 0}}, room_tile_focused));
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// Practice's bot takes a winning cell, else blocks, else the centre, else
// the first free corner. The host plays by the digits (1 the top left, 9
// the bottom right): `host` in turn, each answered by the bot's cell from
// `bot`; the last digit ends the round.
void play_to_the_end(DesktopRun &run, const std::string &name, const std::vector<int> &host,
                     const std::vector<int> &bot) {
    std::vector<int> board;
    for (size_t i = 0; i < host.size(); ++i) {
        ASSERT_TRUE(run.press_key(std::to_string(host[i] + 1))) << run.report();
        if (i + 1 == host.size()) break;
        board.push_back(host[i]);
        board.push_back(bot[i]);
        ASSERT_TRUE(run.wait_for_screen(name + " move " + std::to_string(i + 1), board_with(board))) << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen(name + " results", card_focused(false))) << run.report();
}

// From home to a practice game of tic-tac-toe, won and then lost, and back
// to the catalog, by keys alone: the card's focus starts on "Play again";
// "Back to the lobby?" opens on its safe "Stay here", which Return takes
// back to the card; "Play again" starts the next round; "Go to lobby" ends
// in the catalog, where the Return still held starts nothing. Mid-game,
// "Leave this game?" opens on "Keep playing", and Right and Return leave.
TEST(DesktopKeyboard, FromAGamesEndThroughPlayAgainAndBackToTheLobby) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Right")) << run.report();
    ASSERT_TRUE(run.press_key("Return", practice_catalog)) << run.report();
    ASSERT_TRUE(run.press_key("Return", board_with({}))) << run.report();

    ASSERT_NO_FATAL_FAILURE(play_to_the_end(run, "win", {0, 8, 6, 3}, {4, 2, 7}));
    ASSERT_TRUE(run.press_key("Right")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("card lobby", card_focused(true))) << run.report();
    ASSERT_TRUE(run.press_key("Left")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("card play again", card_focused(false))) << run.report();
    ASSERT_TRUE(run.press_key("Tab")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("card tab to lobby", card_focused(true))) << run.report();
    // Return held on "Lobby" opens the dialog and does nothing in it.
    ASSERT_TRUE(run.press_key("Return", dialog_focused(back_to_lobby_dialog, false))) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("dialog stay", dialog_focused(back_to_lobby_dialog, false))) << run.report();
    ASSERT_TRUE(run.press_key("Tab")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("dialog go", dialog_focused(back_to_lobby_dialog, true))) << run.report();
    ASSERT_TRUE(run.press_key("Left")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("dialog stay again", dialog_focused(back_to_lobby_dialog, false))) << run.report();
    ASSERT_TRUE(run.press_key("Return", card_focused(true))) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("card after stay", card_focused(true))) << run.report();
    ASSERT_TRUE(run.press_key("Left")) << run.report();
    ASSERT_TRUE(run.press_key("space", board_with({}))) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("next round", board_with({}))) << run.report();

    ASSERT_NO_FATAL_FAILURE(play_to_the_end(run, "loss", {0, 1, 8}, {4, 2, 6}));
    ASSERT_TRUE(run.press_key("Right")) << run.report();
    ASSERT_TRUE(run.press_key("Return", dialog_focused(back_to_lobby_dialog, false))) << run.report();
    ASSERT_TRUE(run.press_key("Right")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("dialog go to lobby", dialog_focused(back_to_lobby_dialog, true))) << run.report();
    ASSERT_TRUE(run.press_key("Return", practice_catalog)) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog after the lobby", practice_tile_focused(0))) << run.report();

    // A new game, left mid-way by the keys.
    ASSERT_TRUE(run.press_key("Return", board_with({}))) << run.report();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave dialog", dialog_focused(leave_game_dialog, false))) << run.report();
    ASSERT_TRUE(run.press_key("Right")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave focused", dialog_focused(leave_game_dialog, true))) << run.report();
    ASSERT_TRUE(run.press_key("Return", practice_catalog)) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog after leaving", practice_tile_focused(0))) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// How a burst of keys reaches the program: back to back as a person typing
// fast does, all within one of its frames (the program stopped while they
// are typed), or back to back while two spinning loops share the program's
// core and its frames grow long.
enum class Burst { BackToBack, WithinOneFrame, OnABusyCore };

// Keys typed in one burst each act once, in the order typed, every one on
// the screen the keys before it left: on home, in the catalog (the same key
// three times) and in a game's dialog, which the first key of its burst
// opens.
void type_in_bursts(Burst burst) {
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    std::optional<BusyCore> busy;
    if (burst == Burst::OnABusyCore) {
        busy.emplace(run.program_pid());
        ASSERT_TRUE(busy->busy()) << busy->error();
    }
    const bool within_one_frame = burst == Burst::WithinOneFrame;
    ASSERT_TRUE(run.wait_for_screen("home", home_focused_on(1))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Right", "Down", "Return"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("quick demo", board_with({}))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Escape", "Right", "Return"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after the demo", home_focused_on(1))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Right", "Return"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog", practice_tile_focused(0))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Right", "Right", "Right"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("three tiles on", practice_tile_focused(3))) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("three tiles on still", practice_tile_focused(3))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Left", "Left", "Left", "Return"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice game", board_with({}))) << run.report();
    ASSERT_TRUE(run.tap_keys({"Escape", "Right", "Return"}, within_one_frame)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog after leaving", practice_tile_focused(0))) << run.report();
    busy.reset();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

TEST(DesktopKeyboard, KeysTypedBackToBackAllActInOrder) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    type_in_bursts(Burst::BackToBack);
}

TEST(DesktopKeyboard, KeysTypedWithinOneFrameAllActInOrder) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    type_in_bursts(Burst::WithinOneFrame);
}

TEST(DesktopKeyboard, KeysTypedWhileTheProgramsCoreIsBusyAllActInOrder) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    type_in_bursts(Burst::OnABusyCore);
}

// A key held down while the program is stopped brings its press and its
// autorepeat together when the program reads them: it still moves the
// catalog's focus one tile.
TEST(DesktopKeyboard, AKeyHeldWhileTheProgramStallsActsOnce) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_catalog(run));
    ASSERT_TRUE(run.wait_for_screen("catalog", practice_tile_focused(0))) << run.report();
    ASSERT_TRUE(run.pause_program()) << run.report();
    bool held = run.key_down("Right");
    // A person's hold, long enough for the keyboard to repeat.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    held = run.key_up("Right") && held;
    ASSERT_TRUE(run.resume_program()) << run.report();
    ASSERT_TRUE(held) << run.report();
    ASSERT_TRUE(run.wait_for_screen("one tile on", practice_tile_focused(1))) << run.report();
    ASSERT_TRUE(run.settle()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("one tile on still", practice_tile_focused(1))) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// Keys typed with rollover, the next pressed before the last is let go:
// "+Key" presses a key, "-Key" lets it go. With `frame_a_step` the program
// presents a few frames after every step (a person typing at an even pace);
// without, the steps come back to back. Then a few presented frames.
bool roll_keys(DesktopRun &run, const std::vector<std::string> &steps, bool frame_a_step) {
    bool typed = true;
    for (const std::string &step : steps) {
        const std::string key = step.substr(1);
        typed = typed && (step[0] == '+' ? run.key_down(key) : run.key_up(key));
        if (frame_a_step) typed = typed && run.settle();
    }
    return typed && run.settle();
}

// Each key of an overlapping pair acts once, in the order pressed, and the
// key still held when the next goes down never acts again: Right held into
// Down on home then Return opens the quick demo; Escape held into Right and
// Return leaves it.
TEST(DesktopKeyboard, OverlappingKeysEachActOnceInTheOrderPressed) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    for (bool frame_a_step : {true, false}) {
        SCOPED_TRACE(frame_a_step ? "a step a frame" : "back to back");
        ASSERT_TRUE(run.wait_for_screen("home", home_focused_on(1))) << run.report();
        ASSERT_TRUE(roll_keys(run, {"+Right", "+Down", "-Right", "-Down"}, frame_a_step)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("quick demo focused", home_focused_on(3))) << run.report();
        ASSERT_TRUE(roll_keys(run, {"+Return", "-Return"}, frame_a_step)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("quick demo", board_with({}))) << run.report();
        ASSERT_TRUE(run.settle()) << run.report();
        ASSERT_TRUE(roll_keys(run, {"+Escape", "+Right", "-Escape", "+Return", "-Right", "-Return"}, frame_a_step))
            << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("home after the demo", home_focused_on(1))) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
