// Screens a person could not leave, played through with real clicks and key
// presses: practice's "Play again" after a draw, a win and a loss; a dialog's
// button over the tic-tac-toe board; the back button of the host lobby's
// invite and of the room's catalog. Each screen is waited for and checked at
// layout-fixed points against the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
constexpr int32_t kBoardBlue = kPaletteBoardBlue;
constexpr int32_t kCyan = kPaletteCyan;
constexpr int32_t kCream = kPaletteCream;
constexpr int32_t kGold = kPaletteGold;
constexpr int32_t kDeepPanel = kPaletteDeepPanel;
constexpr int32_t kMint = 6;  // the results card's badge for a draw
// Game time a hurried wait runs ahead at a time, shorter than the final
// position's stand before the card.
constexpr std::chrono::milliseconds kBotSlice{250};

// Home's cards: the host card focused top left, practice top right, the
// quick demo bottom right.
constexpr DesignPoint kDemoCard = {838, 716};
constexpr DesignPoint kHelpButton = {1916, 56};

// The top bar left of the title pill, where every screen with a title has it.
bool shows_top_bar(const Screen &s) {
    return s.shows({600, 50}, palette(kTopBar));
}

// The back button covers the top bar in the left corner.
bool has_back_button(const Screen &s) {
    return shows_top_bar(s) && !s.shows(kShellBackButton, palette(kTopBar));
}

bool home_cards(const Screen &s) {
    return !shows_top_bar(s) && s.shows({76, 476}, palette(kCyan)) && s.shows({1500, 700}, palette(kCream));
}

// The tic-tac-toe board: 720 x 720 centred in the main column, cells of 220
// from (670, 174). A cell's face is cream until a mark covers it; 60 right
// of the centre lies on either mark's body.
DesignPoint cell_centre(int cell) {
    return {780.0 + 220.0 * (cell % 3), 284.0 + 220.0 * (cell / 3)};
}

bool marked(const Screen &s, int cell) {
    DesignPoint c = cell_centre(cell);
    return !s.shows({c.x + 60, c.y}, palette(kCream), 10);
}

// A pending or refused cell is ringed 8 units outside its face; the face of
// a cell starts 9 into the cell.
bool ringed(const Screen &s, int cell) {
    DesignPoint c = cell_centre(cell);
    return !s.shows({c.x - 105, c.y}, palette(kBoardBlue), 10);
}

// The board's blue frame, with exactly these cells marked and none ringed.
ScreenCheck board_with(std::vector<int> wanted) {
    return [wanted](const Screen &s) {
        if (!s.shows({655, 500}, palette(kBoardBlue))) return false;
        for (int cell = 0; cell < 9; ++cell) {
            bool want = std::find(wanted.begin(), wanted.end(), cell) != wanted.end();
            if (marked(s, cell) != want || ringed(s, cell)) return false;
        }
        return true;
    };
}

// The cells' faces lit gold, as a winning line is (a point left of each
// mark, outside its halo).
bool lit(const Screen &s, const std::vector<int> &cells) {
    for (int cell : cells) {
        DesignPoint c = cell_centre(cell);
        if (!s.shows({c.x - 90, c.y + 60}, palette(kGold))) return false;
    }
    return true;
}

// The status card at the top of the right panel: gold while the host may
// tap an empty square (cyan while a mark is being placed).
bool host_to_move(const Screen &s) {
    return s.shows({1760, 420}, palette(kGold));
}

// The seat strip in the left panel: the viewer's card ("You") is a cream
// pill, any other seat's ("Bot" in practice) a blue one.
constexpr DesignPoint kSeatCard[2] = {{154, 280}, {154, 384}};
bool seats_you_and_bot(const Screen &s) {
    return s.shows(kSeatCard[0], palette(kCream)) && s.shows(kSeatCard[1], palette(kBoardBlue));
}

// A fresh round in the in-game shell: the top bar with the back button and
// the cyan help button, an empty board with the host to move, "You" beside "Bot".
bool fresh_round(const Screen &s) {
    return has_back_button(s) && s.shows({1890, 56}, palette(kCyan)) && board_with({})(s) && host_to_move(s) &&
           seats_you_and_bot(s);
}

// The results: the overlay card, the gold "Play again" and the cream "Lobby".
constexpr DesignPoint kPlayAgain = {800, 670};
bool results_card(const Screen &s) {
    return s.shows({1000, 450}, palette(kCream)) && s.shows({500, 640}, palette(kGold)) &&
           s.shows({1204, 640}, palette(kCream));
}

// The help dialog: its card and the gold "Got it" in the middle of the row,
// over cell 7 of the board.
constexpr DesignPoint kGotIt = {1000, 630};
bool help_card(const Screen &s) {
    return s.shows({1000, 450}, palette(kCream)) && s.shows({860, 640}, palette(kGold)) &&
           !s.shows({600, 600}, palette(kGold));
}

// The invite: its two deep panels under the top bar.
bool invite_panels(const Screen &s) {
    return shows_top_bar(s) && s.shows({350, 830}, palette(kDeepPanel)) && s.shows({1200, 262}, palette(kDeepPanel));
}

// A catalog: the top bar and every tile's cream face.
bool catalog(const Screen &s) {
    if (!shows_top_bar(s)) return false;
    const double w = shell::catalog_tile_w(), h = shell::catalog_tile_h();
    for (int n = 0; n < 10; ++n) {
        if (!s.shows({shell::catalog_tile_x(n) + w / 2, shell::catalog_tile_y(n) + h - 14}, palette(kCream))) {
            return false;
        }
    }
    return true;
}

class DesktopDeadEnds : public ::testing::Test {
protected:
    DesktopRun run;

    void start_at_home() {
        ASSERT_TRUE(run.start()) << run.report();
        ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }, 30s))
            << run.report();
        // The first frame waits for the art to load, which takes long on a
        // busy machine.
        ASSERT_TRUE(run.wait_for_screen("home", home_cards, 120s)) << run.report();
    }

    // The host taps each cell of `host` in turn and waits for the bot's
    // answer from `bot`. When the moves end the round the last tap (and the
    // bot's answer to it, if any) is followed by the results, which the
    // caller waits for. `name` names the captures.
    void play(const std::string &name, const std::vector<int> &host, const std::vector<int> &bot,
              bool ends_round = false) {
        std::vector<int> board;
        for (size_t i = 0; i < host.size(); ++i) {
            ASSERT_TRUE(run.click(cell_centre(host[i]))) << run.report();
            if (ends_round && i + 1 == host.size()) return;
            board.push_back(host[i]);
            board.push_back(bot[i]);
            // The bot's answer stays on the board, so its think may be hurried.
            ASSERT_TRUE(run.wait_for_screen_hurried(name + " move " + std::to_string(i + 1), [board](const Screen &s) {
                if (!s.shows({655, 500}, palette(kBoardBlue))) return false;
                for (int cell = 0; cell < 9; ++cell) {
                    bool want = std::find(board.begin(), board.end(), cell) != board.end();
                    if (marked(s, cell) != want) return false;
                }
                return true;
            }, kBotSlice)) << name << " " << run.report();
        }
    }
};

// Practice's bot takes a winning cell, else blocks, else the centre, else the
// first free corner. Each result's card wears the host's own badge (the
// check on mint for the draw, the trophy on gold, the star on cyan) under
// the title that names the winner ("It's a draw", "Host wins", "Bot
// wins"; the captures show it). Each result's "Play again" opens the next round on a
// fresh board in the shell, and its first tap is the next round's first
// move, which the bot answers.
TEST_F(DesktopDeadEnds, PracticePlayAgainAfterADrawAWinAndALoss) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    start_at_home();
    ASSERT_TRUE(run.click(kHomePracticeCard)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice catalog", catalog)) << run.report();
    const double w = shell::catalog_tile_w(), h = shell::catalog_tile_h();
    ASSERT_TRUE(run.click({shell::catalog_tile_x(0) + w / 2, shell::catalog_tile_y(0) + h / 2})) << run.report();
    ASSERT_TRUE(run.wait_for_screen("practice first round", fresh_round)) << run.report();

    struct Round {
        std::string result;
        std::vector<int> host, bot;
        std::vector<int> line;  // the winning line, lit once the last mark is in
        int32_t badge;          // the host's own badge on the results card
    };
    const Round rounds[] = {
        {"draw", {0, 8, 6, 1, 5}, {4, 2, 7, 3}, {}, kMint},
        {"win", {0, 8, 6, 3}, {4, 2, 7}, {0, 3, 6}, kGold},
        {"loss", {0, 1, 8}, {4, 2, 6}, {2, 4, 6}, kCyan},
    };
    for (const Round &round : rounds) {
        play(round.result, round.host, round.bot, true);
        // The final position first stands on its own, undimmed and with its
        // winning line lit, before the results card covers it.
        std::vector<int> final_cells(round.host);
        final_cells.insert(final_cells.end(), round.bot.begin(), round.bot.end());
        const ScreenCheck final_position = board_with(final_cells);
        ASSERT_TRUE(run.wait_for_screen(round.result + " final position", [&](const Screen &s) {
            return final_position(s) && lit(s, round.line) && !results_card(s);
        })) << run.report();
        // The card stays once shown: the hold before it may be hurried.
        ASSERT_TRUE(run.wait_for_screen_hurried(round.result + " results", [&](const Screen &s) {
            return results_card(s) && s.shows(kResultsBadge, palette(round.badge));
        }, kBotSlice)) << run.report();
        ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
        ASSERT_TRUE(run.wait_for_screen("next round after the " + round.result, fresh_round)) << run.report();
    }
    // The round after the loss: its first move, answered in the corner.
    play("after the loss", {4}, {0});
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// A click on "Got it" or "Keep playing" closes its dialog and nothing more:
// the cell under the button is neither ringed nor marked, the status card
// still asks the host to move, and the next tap places its mark. In the
// quick demo and in practice alike.
TEST_F(DesktopDeadEnds, DialogButtonsOverTheBoardLeaveItAlone) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    start_at_home();
    struct Mode {
        std::string name;
        DesignPoint card;
        int bot_answer;  // to the host's tap on cell 0
    };
    const Mode modes[] = {{"demo", kDemoCard, 4}, {"practice", kHomePracticeCard, 4}};
    for (const Mode &mode : modes) {
        ASSERT_TRUE(run.click(mode.card)) << run.report();
        if (mode.name == "practice") {
            ASSERT_TRUE(run.wait_for_screen("practice catalog", catalog)) << run.report();
            const double w = shell::catalog_tile_w(), h = shell::catalog_tile_h();
            ASSERT_TRUE(run.click({shell::catalog_tile_x(0) + w / 2, shell::catalog_tile_y(0) + h / 2}))
                << run.report();
        }
        ASSERT_TRUE(run.wait_for_screen(mode.name + " board", fresh_round)) << run.report();

        ASSERT_TRUE(run.click(kHelpButton)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(mode.name + " help", help_card)) << run.report();
        ASSERT_TRUE(run.click(kGotIt)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(mode.name + " after got it", fresh_round)) << run.report();

        ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(mode.name + " leave dialog", leave_game_dialog)) << run.report();
        ASSERT_TRUE(run.click(kDialogKeepPlaying)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(mode.name + " after keep playing", fresh_round)) << run.report();

        play(mode.name, {0}, {mode.bot_answer});

        // Leave the game; the demo goes home, practice to its catalog and
        // then home by its back button.
        ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
        ASSERT_TRUE(run.wait_for_screen(mode.name + " leave dialog again", leave_game_dialog)) << run.report();
        ASSERT_TRUE(run.click(kDialogLeave)) << run.report();
        if (mode.name == "practice") {
            ASSERT_TRUE(run.wait_for_screen("practice catalog again", catalog)) << run.report();
            ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
        }
        ASSERT_TRUE(run.wait_for_screen(mode.name + " home again", home_cards)) << run.report();
    }
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The invite's back button cancels it: "Invite cancelled", then home. With a
// phone joined the room's catalog shows, and its back button does the same.
TEST_F(DesktopDeadEnds, InviteAndRoomCatalogGoBackHome) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    start_at_home();
    ASSERT_TRUE(run.press_key("Return", invite_panels)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite", [](const Screen &s) {
        return invite_panels(s) && has_back_button(s);
    })) << run.report();
    ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after the invite", home_cards)) << run.report();

    ASSERT_TRUE(run.press_key("Return", invite_panels)) << run.report();
    TestPhone phone(run.join_link());
    ASSERT_TRUE(phone.connect(30s)) << phone.notes();
    ASSERT_EQ(phone.join(30s), 1) << phone.notes() << run.report();
    ASSERT_TRUE(run.wait_for_screen("room catalog", [](const Screen &s) { return catalog(s) && has_back_button(s); }))
        << run.report();
    ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after the catalog", home_cards)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
