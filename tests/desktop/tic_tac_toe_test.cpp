// Tic-tac-toe end to end, the host at the program against a phone: the host
// opens the room from the home screen, a phone joins by the link, the host
// picks tic-tac-toe in the catalog and starts it from its pregame card, and
// the two play with real clicks on the board and real taps on the phone.
//
// One run has the phone's page in headless Chromium (tic_tac_toe_phone_page
// .mjs, which taps its cells on its turns) and plays to the host's win on
// the top row, the results overlay on the host's screen and the phone page
// showing the host's win; the host presses "Play again", the page accepts
// the rematch and wins the second round, then says it is ready for a third,
// which it accepts by itself when the host asks. The other has the native
// test phone, whose
// commands and views are checked word by word while the host's screen shows
// the board mid-game. The screens are checked at layout-fixed points against
// the palette; every step waits for what it needs, within a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "guest/core/ui/palette.h"
#include "support/desktop_run.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kGameTicTacToe = 1;
constexpr int32_t kPlace = 2;
constexpr int32_t kResultNotYourTurn = 9;

Rgb palette_rgb(int32_t id) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return {byte(ui_palette_r(id)), byte(ui_palette_g(id)), byte(ui_palette_b(id))};
}

// Palette ids of what these screens show.
constexpr int32_t kNavy = 0;   // the top bar
constexpr int32_t kCyan = 2;   // seat 1's mark, the pending ring, the pregame card's band
constexpr int32_t kCoral = 3;  // seat 0's mark
constexpr int32_t kCream = 4;  // an empty cell's face, the results card
constexpr int32_t kGold = 5;   // "Start!", the win badge, "Play again"
constexpr int32_t kDeepPanel = 8;

// The screens on the way to the game. Home: no top bar, the host card gold.
bool home(const Screen &s) {
    return !s.shows({1000, 50}, palette_rgb(kNavy)) && s.shows({300, 560}, palette_rgb(kGold));
}
// The invite: the top bar over the invite card, a deep panel.
bool invite(const Screen &s) {
    return s.shows({1000, 50}, palette_rgb(kNavy)) && s.shows({350, 830}, palette_rgb(kDeepPanel));
}
// The catalog with tic-tac-toe's tile (the first) focused: its ring left of
// the tile, and the tile's cream face.
bool catalog(const Screen &s) {
    return s.shows({36, 312}, palette_rgb(kCyan)) && s.shows({222, 478}, palette_rgb(kCream));
}
// Tic-tac-toe's pregame card with "Start!" ready in the action slot
// (1520, 706, 440 x 170).
bool pregame_ready(const Screen &s) {
    return s.shows({70, 400}, palette_rgb(kCyan)) && s.shows({1540, 791}, palette_rgb(kGold));
}
constexpr DesignPoint kTicTacToeTile{222, 312};
constexpr DesignPoint kStart{1740, 791};

// The board: a 720 x 720 card centred in the main column, its 660-unit grid
// 30 in, cells of 220 with 202-unit faces.
DesignPoint cell_centre(int cell) {
    return {780.0 + 220 * (cell % 3), 284.0 + 220 * (cell / 3)};
}
// A mark is a disc in its seat's colour under a cream glyph; 40 units above
// the centre lies on the disc and on neither glyph.
bool cell_shows(const Screen &s, int cell, char mark) {
    DesignPoint c = cell_centre(cell);
    if (mark == '0') return s.shows(c, palette_rgb(kCream));
    return s.shows({c.x, c.y - 40}, palette_rgb(mark == '1' ? kCoral : kCyan), 10);
}
// The board shows `marks`, nine digits as the phone page writes them.
ScreenCheck board_shows(const std::string &marks) {
    return [marks](const Screen &s) {
        for (int cell = 0; cell < 9; ++cell) {
            if (!cell_shows(s, cell, marks[static_cast<size_t>(cell)])) return false;
        }
        return true;
    };
}
// The pending ring in the 8-unit band above a pressed cell's face.
ScreenCheck pending_ring(int cell) {
    return [cell](const Screen &s) {
        DesignPoint c = cell_centre(cell);
        return s.shows({c.x, c.y - 101 - 4}, palette_rgb(kCyan));
    };
}
// The game at its start: an empty board and the turn banner's gold pill
// (the host's turn).
bool game_started(const Screen &s) {
    return board_shows("000000000")(s) && s.shows({760, 56}, palette_rgb(kGold));
}
// The results overlay after the host's win: the gold badge disc, the cream
// card, "Play again" gold and "Lobby" cream, and below the card the board
// dimmed (an empty cell's face no longer cream).
bool host_win_results(const Screen &s) {
    return s.shows({945, 138}, palette_rgb(kGold)) && s.shows({1000, 400}, palette_rgb(kCream)) &&
           s.shows({520, 690}, palette_rgb(kGold)) && s.shows({1230, 690}, palette_rgb(kCream)) &&
           !s.shows({1000, 800}, palette_rgb(kCream));
}
// The results overlay after the host's loss: the badge disc cyan on the
// cream card.
bool host_loss_results(const Screen &s) {
    return s.shows({945, 138}, palette_rgb(kCyan)) && s.shows({1000, 400}, palette_rgb(kCream));
}
// "Play again", the wide button of the overlay's row.
constexpr DesignPoint kPlayAgain{824, 670};

// From the home screen to the invite, where a phone joins (`join` runs
// while the invite shows), to the catalog, the pregame card and the game.
void host_starts_tic_tac_toe(DesktopRun &run, const std::function<void()> &join) {
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }, 30s))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite)) << run.report();
    join();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog)) << run.report();
    ASSERT_TRUE(run.click(kTicTacToeTile)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready)) << run.report();
    ASSERT_TRUE(run.click(kStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("game", game_started)) << run.report();
}

// The host's click on a cell: the pending ring while pressed, then its mark.
void host_places(DesktopRun &run, int cell) {
    ASSERT_TRUE(run.click(cell_centre(cell), pending_ring(cell))) << "cell " << cell << "\n" << run.report();
    ASSERT_TRUE(run.wait_for_screen("host took " + std::to_string(cell), [cell](const Screen &s) {
        return cell_shows(s, cell, '1');
    })) << run.report();
}

// The phone page's player, run by node.
struct PagePlayer {
    std::string node, script;
    static std::optional<PagePlayer> find() {
        const std::string script = std::string(TALVEX_DESKTOP_TEST_DIR) + "/tic_tac_toe_phone_page.mjs";
        const std::string playwright =
            std::string(TALVEX_DESKTOP_TEST_DIR) + "/../e2e/node_modules/playwright-core/index.mjs";
        const char *chromium = std::getenv("TALVEX_CHROMIUM");
        const std::string browser = chromium != nullptr ? chromium : "/usr/bin/chromium";
        if (!tool_on_path("node") || access(playwright.c_str(), R_OK) != 0 || access(browser.c_str(), X_OK) != 0) {
            return std::nullopt;
        }
        return PagePlayer{"node", script};
    }
};

// Waits for the nth line (from 0) the player prints starting with `prefix`;
// the line, or "" when it did not come in time.
std::string wait_for_page_line(ChildProcess &page, const std::string &prefix, int nth,
                               std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = page.log();
        size_t at = log.find(prefix);
        for (int n = 0; n < nth && at != std::string::npos; ++n) at = log.find(prefix, at + 1);
        if (at != std::string::npos && log.find('\n', at) != std::string::npos) {
            return log.substr(at, log.find('\n', at) - at);
        }
        if (!page.running()) break;
        std::this_thread::sleep_for(25ms);
    }
    return {};
}

void expect_round(const std::string &line, const ChildProcess &page, const std::vector<const char *> &expected) {
    for (const char *text : expected) {
        EXPECT_NE(line.find(text), std::string::npos) << text << " in " << line << "\n" << page.log();
    }
}

TEST(DesktopTicTacToe, ThePhonePageLosesAcceptsTheRematchWinsAndIsReadyForAThird) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    std::optional<PagePlayer> player = PagePlayer::find();
    if (!player) {
        if (std::getenv("CI") != nullptr) FAIL() << "node, Chromium and playwright-core are required";
        GTEST_SKIP() << "node, Chromium or playwright-core is missing";
    }
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();

    // The page plays seat 1: cells 3 and 4 on its turns, and between the two
    // it is reloaded, taking its seat back; after the round it accepts the
    // host's rematch and plays 4, 2 and 6, with screenshots mid-round; after
    // that round it says it is ready for another.
    // Its screenshots go beside the run's captures, named phone-page-*.png.
    ChildProcess page;
    std::string shots = run.capture_path("phone-page");
    shots.resize(shots.size() - std::string(".png").size());
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(page.start({player->node, player->script, run.join_link(),
                                "3,reload,4,over,rematch,4,2,shoot:playing,6,over,ready", shots},
                               child_environment({})));
    });
    if (HasFatalFailure()) return;

    // Seat 0 moves first; after each of its marks the page answers.
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(run.wait_for_screen("page took 3", board_shows("100200000"))) << page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("page took 4", board_shows("110220000"))) << page.log() << run.report();
    ASSERT_TRUE(run.click(cell_centre(2), pending_ring(2))) << run.report();

    // The page sees the same round end: the board, the host's win, its loss;
    // and the host the results overlay, the phone still in the room.
    expect_round(wait_for_page_line(page, "round {", 0, 60s), page,
                 {"\"seat\":\"1\"", "\"status\":\"won\"", "\"board\":\"111220000\"", "\"winner\":\"0\"",
                  "\"result\":\"lost\"", "\"game\":\"1\"", "\"flow\":\"settled\"", "\"errors\":[]", "You lost."});
    EXPECT_NE(page.log().find("step reloaded seat=1 board=100200000"), std::string::npos) << page.log();
    ASSERT_TRUE(run.wait_for_screen("results", host_win_results)) << run.report();

    // "Play again": the page is asked, accepts, and the new round starts on
    // the host's screen.
    ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("rematch started", game_started)) << page.log() << run.report();
    EXPECT_NE(page.log().find("step asked flow=rematch-requested words=The host asked for a rematch."),
              std::string::npos)
        << page.log();

    // The second round, won by the page on the diagonal 2-4-6.
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(run.wait_for_screen("page took 4", board_shows("100020000"))) << page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("page took 2", board_shows("112020000"))) << page.log() << run.report();
    // The page answers 8 at once, so the results may cover the board before
    // the host's mark can be seen there.
    ASSERT_TRUE(run.click(cell_centre(8), pending_ring(8))) << run.report();
    expect_round(wait_for_page_line(page, "round {", 1, 60s), page,
                 {"\"status\":\"won\"", "\"board\":\"112020201\"", "\"winner\":\"1\"", "\"result\":\"won\"",
                  "\"flow\":\"settled\"", "\"errors\":[]", "You won!"});
    ASSERT_TRUE(run.wait_for_screen("host lost", host_loss_results)) << run.report();

    // The page said it is ready: the host's next "Play again" starts the
    // third round at once.
    ASSERT_NE(wait_for_page_line(page, "step readied", 0, 60s), "") << page.log();
    ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("third round", game_started)) << page.log() << run.report();
    EXPECT_NE(wait_for_page_line(page, "step ready rematch board=000000000", 0, 60s), "") << page.log();
    EXPECT_NE(wait_for_page_line(page, "done", 0, 60s), "") << page.log();
    kill(page.pid(), SIGTERM);
    EXPECT_EQ(page.wait_exit(30s), 0) << page.log();
    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
}

// The phone's view: words 1..9 the board, 10 the seat to move, 11 the
// winner, 12 the marks placed, 13 the status (0 playing).
bool view_is(const std::vector<int32_t> &v, const std::string &board, int32_t turn) {
    if (v.size() != 14 || v[0] != 1 || v[10] != turn || v[11] != -1 || v[13] != 0) return false;
    int32_t marks = 0;
    for (int cell = 0; cell < 9; ++cell) {
        if (v[static_cast<size_t>(1 + cell)] != board[static_cast<size_t>(cell)] - '0') return false;
        marks += v[static_cast<size_t>(1 + cell)] != 0;
    }
    return v[12] == marks;
}

TEST(DesktopTicTacToe, TheTestPhonesMovesShowOnTheHostsBoard) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    TestPhone phone(run.join_link());
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(phone.connect(30s)) << phone.notes();
        ASSERT_EQ(phone.join(30s), 1) << phone.notes() << run.report();
    });
    if (HasFatalFailure()) return;
    auto view = [&](const std::string &board, int32_t turn) {
        return phone.wait_for_game_view(
            kGameTicTacToe, [&](const std::vector<int32_t> &v) { return view_is(v, board, turn); }, 30s);
    };
    ASSERT_TRUE(view("000000000", 0)) << phone.notes();

    // Out of turn the phone is refused and nothing changes.
    EXPECT_EQ(phone.command({kPlace, 4}, 30s), kResultNotYourTurn) << phone.notes();

    // A press on a cell that slides off the board places nothing and leaves
    // no cell pending: the status card is back to "Tap an empty square"
    // (gold, not "Placing your mark") and the next press rings again.
    ASSERT_TRUE(run.slide(cell_centre(5), {1450, 500}, pending_ring(5))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("slid off", [](const Screen &s) {
        return !pending_ring(5)(s) && board_shows("000000000")(s) && s.shows({1600, 330}, palette_rgb(kGold));
    })) << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(view("100000000", 1)) << phone.notes();

    // The phone's mark mid-game, on the host's board.
    EXPECT_EQ(phone.command({kPlace, 4}, 30s), 0) << phone.notes();
    ASSERT_TRUE(run.wait_for_screen("phone took 4", board_shows("100020000"))) << run.report();
    ASSERT_TRUE(view("100020000", 0)) << phone.notes();
    EXPECT_EQ(phone.command({kPlace, 8}, 30s), kResultNotYourTurn) << phone.notes();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 8));
    ASSERT_TRUE(run.wait_for_screen("host took 8", board_shows("100020001"))) << run.report();
    EXPECT_TRUE(view("100020001", 1)) << phone.notes();

    EXPECT_EQ(run.quit_with_escape(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
