// Tic-tac-toe end to end, the host at the program against a phone: the host
// opens the room from the home screen, a phone joins by the link, the host
// picks tic-tac-toe in the catalog and starts it from its pregame card, and
// the two play with real clicks on the board and real taps on the phone.
//
// One run has the phone's page in headless Chromium (tic_tac_toe_phone_page
// .mjs, which taps its cells on its turns) and plays to the host's win on
// the top row: the winning row on its own, then the results overlay on the
// host's screen and the phone page showing the host's win; the host presses
// "Play again", the page accepts the rematch and wins the second round, then
// says it is ready for a third: the host's card shows the page's seat ready,
// and the host's "Play again" starts the third round at once. Another has the page close
// mid-game and come back in a new tab, then play the host's next game;
// another has it close for good, and the host plays on with a new phone;
// another has a second phone open the link mid-game, seated once the host
// is back in the lobby. The
// last has the native test phone, whose commands and views are checked word
// by word while the host's screen shows the board mid-game. The screens are checked at layout-fixed points against
// the palette; every step waits for what it needs, within a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "guest/shell/catalog.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kGameTicTacToe = 1;
constexpr int32_t kPlace = 2;
constexpr int32_t kResultNotYourTurn = 9;

// Palette ids of what the board shows.
constexpr int32_t kCyan = kPaletteCyan;    // seat 0's mark (Blue), the pending ring, the pregame card's band
constexpr int32_t kCoral = kPaletteCoral;  // seat 1's mark (Red)
constexpr int32_t kCream = kPaletteCream;  // an empty cell's face, the results card
constexpr int32_t kGold = kPaletteGold;    // the turn banner, the win badge

constexpr int kTicTacToeTile = 0;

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
    return s.shows({c.x, c.y - 40}, palette_rgb(mark == '1' ? kCyan : kCoral), 10);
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
// The results overlay after the host's win: the overlay with the gold
// badge disc, and below the card the board dimmed (an empty cell's face no
// longer cream).
bool host_win_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kGold)) && !s.shows({1000, 800}, palette_rgb(kCream));
}
// The host's win on the top row before the results card: the row's faces
// lit gold (a point left of each mark, outside its halo), no overlay, and
// nothing dimmed (the empty bottom-right cell still cream).
bool host_win_on_its_own(const Screen &s) {
    for (int cell = 0; cell < 3; ++cell) {
        DesignPoint c = cell_centre(cell);
        if (!s.shows({c.x - 90, c.y + 60}, palette_rgb(kGold))) return false;
    }
    return !results_overlay(s) && cell_shows(s, 8, '0');
}
// The results overlay after the host's loss: the badge disc cyan.
bool host_loss_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kCyan));
}
// "Play again", the wide button of the overlay's row.
constexpr DesignPoint kPlayAgain{824, 670};
// Seat 1's chip in the results card's row of seats, right of its "Ready";
// green once the page said it is ready.
constexpr DesignPoint kSeatOneReadyChip{1294, 516};
bool page_ready_on_card(const Screen &s) {
    return results_overlay(s) && s.shows(kSeatOneReadyChip, palette_rgb(kPaletteGreen));
}

// From the home screen to the invite, where a phone joins (`join` runs
// while the invite shows), to the catalog, the pregame card and the game.
// The catalog may wait on the start of a phone's browser.
void host_starts_tic_tac_toe(DesktopRun &run, const std::function<void()> &join) {
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    join();
    if (::testing::Test::HasFatalFailure()) return;
    const ScreenCheck focused = catalog_focused_on(kTicTacToeTile);
    ASSERT_TRUE(run.wait_for_screen("catalog", [&](const Screen &s) { return catalog_screen(s) && focused(s); },
                                    kStartLimit))
        << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kTicTacToeTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(kCyan))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("game", game_started)) << run.report();
}

// The host's click on a cell: the pending ring while pressed, then its mark.
void host_places(DesktopRun &run, int cell) {
    ASSERT_TRUE(run.click(cell_centre(cell), pending_ring(cell))) << "cell " << cell << "\n" << run.report();
    ASSERT_TRUE(run.wait_for_screen("host took " + std::to_string(cell), [cell](const Screen &s) {
        return cell_shows(s, cell, '1');
    })) << run.report();
}

// Seat 0 moves first and the page, playing 3 and 4, answers each mark; the
// host's third mark, on 2, completes the top row.
void host_takes_the_top_row(DesktopRun &run, const ChildProcess &page) {
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(run.wait_for_screen("page took 3", board_shows("100200000"))) << page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("page took 4", board_shows("110220000"))) << page.log() << run.report();
    ASSERT_TRUE(run.click(cell_centre(2), pending_ring(2))) << run.report();
}

void expect_round(const std::string &line, const ChildProcess &page, const std::vector<const char *> &expected) {
    for (const char *text : expected) {
        EXPECT_NE(line.find(text), std::string::npos) << text << " in " << line << "\n" << page.log();
    }
}

constexpr const char *kPagePlayer = "tic_tac_toe_phone_page.mjs";

TEST(DesktopTicTacToe, ThePhonePageLosesAcceptsTheRematchWinsAndIsReadyForAThird) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();

    // The page plays seat 1: cells 3 and 4 on its turns, and between the two
    // it is reloaded, taking its seat back; after the round it accepts the
    // host's rematch and plays 4, 2 and 6, with screenshots mid-round; after
    // that round it says it is ready for another.
    // Its screenshots go beside the run's captures, named phone-page-*.png.
    ChildProcess page;
    const std::string shots = capture_prefix(run, "phone-page");
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(page.start({player->node, player->script, run.join_link(),
                                "3,reload,4,over,rematch,4,2,shoot:playing,6,over,ready", shots},
                               child_environment({})));
    });
    if (HasFatalFailure()) return;

    ASSERT_NO_FATAL_FAILURE(host_takes_the_top_row(run, page));
    // First the winning row on its own for a moment, then the results card.
    ASSERT_TRUE(run.wait_for_screen("the win on its own", host_win_on_its_own)) << run.report();

    // The page sees the same round end: the board, the host's win, its loss;
    // and the host the results overlay, the phone still in the room.
    expect_round(wait_for_page_line(page, "round {", 0, 2 * kStepLimit), page,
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
    expect_round(wait_for_page_line(page, "round {", 1, 2 * kStepLimit), page,
                 {"\"status\":\"won\"", "\"board\":\"112020201\"", "\"winner\":\"1\"", "\"result\":\"won\"",
                  "\"flow\":\"settled\"", "\"errors\":[]", "You won!"});
    ASSERT_TRUE(run.wait_for_screen("host lost", host_loss_results)) << run.report();

    // The page said it is ready: the host's card shows it before the host
    // asks, and "Play again" then starts the third round at once.
    ASSERT_NE(wait_for_page_line(page, "step readied", 0, 2 * kStepLimit), "") << page.log();
    ASSERT_TRUE(run.wait_for_screen("page ready on the card", page_ready_on_card)) << page.log() << run.report();
    ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("third round", game_started)) << page.log() << run.report();
    EXPECT_NE(wait_for_page_line(page, "step ready rematch board=000000000", 0, 2 * kStepLimit), "") << page.log();
    EXPECT_NE(wait_for_page_line(page, "done", 0, 2 * kStepLimit), "") << page.log();
    kill(page.pid(), SIGTERM);
    EXPECT_EQ(page.wait_exit(kStepLimit), 0) << page.log();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The program started, the page playing seat 1 with `steps` (3 and 4
// first), and the host's win on the top row up to its results card as
// `results` sees it; the page's screenshots named `shots`-*.png.
void host_wins_against_page(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                            const std::string &shots, const ScreenCheck &results) {
    ASSERT_TRUE(run.start()) << run.report();
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(page.start({player.node, player.script, run.join_link(), steps, capture_prefix(run, shots)},
                               child_environment({})));
    });
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(host_takes_the_top_row(run, page));
    ASSERT_TRUE(run.wait_for_screen("results", results)) << page.log() << run.report();
}

// The page closes at the results: the host's card pauses the rematch
// ("Play again" a flat "Waiting"). Back in a new tab the page takes its seat
// back, says everyone is back, and the card offers "Play again" again; the
// host's "Play again" and the page's acceptance start the next round.
TEST(DesktopTicTacToe, ARematchPausedForAPageGoneGoesOnWhenItIsBack) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    // The page leaves as soon as it has seen the round end, so the card
    // comes paused.
    ASSERT_NO_FATAL_FAILURE(host_wins_against_page(run, page, *player, "3,4,over,leave,settled,rematch", "phone-page",
                                                   results_overlay_waiting));
    ASSERT_TRUE(wait_for_log(page, "step left", kStepLimit)) << page.log();
    kill(page.pid(), SIGUSR1);
    EXPECT_NE(wait_for_page_line(page, "step back seat=1 board=111220000", 0, kStepLimit), "") << page.log();
    const std::string back = wait_for_page_line(page, "step settled words=", 0, kStepLimit);
    EXPECT_NE(back.find("Everyone is back."), std::string::npos) << page.log();
    ASSERT_TRUE(run.wait_for_screen("rematch on offer again", host_win_results)) << page.log() << run.report();
    ASSERT_TRUE(run.click(kPlayAgain)) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("rematch started", game_started)) << page.log() << run.report();
    EXPECT_NE(wait_for_page_line(page, "step rematch board=000000000", 0, kStepLimit), "") << page.log();
    finish_room_with_page(run, page);
}

// The host's card after a decline: no "Play again" (the card's cream in its
// place) and the gold "Lobby", the way on.
bool results_overlay_declined(const Screen &s) {
    return s.shows({1000, 570}, palette_rgb(kCream)) && s.shows({500, 640}, palette_rgb(kCream)) &&
           s.shows({1204, 640}, palette_rgb(kGold));
}
// The status card right of the results card, under the dim, still says the
// round is over: its face the dimmed cream of "Round over" (about 80 red),
// not the dimmed cyan of "Placing your mark" (about 20).
bool round_over_beside_the_card(const Screen &s) {
    return s.at({1600, 420}).r >= 60;
}

// The page declines the host's rematch and goes back to the room, no longer
// told which mark it played. The host's card after the decline: its
// status card beside it still says the round is over (cream under the
// dim), and "Lobby" asks once before the catalog.
TEST(DesktopTicTacToe, ThePageDeclinesTheRematchAndTheHostGoesToTheLobby) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(
        host_wins_against_page(run, page, *player, "3,4,over,decline", "declining-page", host_win_results));

    ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
    const std::string back = wait_for_page_line(page, "step back in room", 0, 2 * kStepLimit);
    EXPECT_NE(back.find("piece=hidden seat=You are Red"), std::string::npos) << page.log();
    ASSERT_TRUE(run.wait_for_screen("declined", [](const Screen &s) {
        return results_overlay_declined(s) && round_over_beside_the_card(s);
    })) << page.log() << run.report();

    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    const ScreenCheck focused = catalog_focused_on(kTicTacToeTile);
    ASSERT_TRUE(run.wait_for_screen("catalog", [&](const Screen &s) { return catalog_screen(s) && focused(s); }))
        << run.report();
    finish_room_with_page(run, page);
}

// The catalog for three in the room: tic-tac-toe's tile, for two, locked
// (no longer cream), go fish's open.
bool catalog_for_three(const Screen &s) {
    auto open = [&](int n) {
        return s.shows(catalog_tile_point(n, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                       palette_rgb(kPaletteCream));
    };
    return has_top_bar(s) && open(1) && !open(kTicTacToeTile);
}

// A second phone opens the link while the host and the first page play: its
// page (room_phone_page.mjs, never reloaded) says at once that a game is on,
// and goes on saying so over the results card; when the host goes back to
// the lobby the room seats it, and the host's catalog is the one for three.
TEST(DesktopTicTacToe, APhoneOpeningTheLinkDuringAGameIsSeatedWhenTheHostIsBackInTheLobby) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    TALVEX_REQUIRE_PAGE_PLAYER(room_player, "room_phone_page.mjs");
    DesktopRun run;
    ChildProcess page, late;
    ASSERT_TRUE(run.start()) << run.report();
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(page.start({player->node, player->script, run.join_link(), "3,4,over",
                                capture_prefix(run, "first-page")},
                               child_environment({})));
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(late.start({room_player->node, room_player->script, run.join_link(),
                            "gameon,shoot:game-on,lobby,shoot:seated", capture_prefix(run, "late-page")},
                           child_environment({})));
    const std::string waiting = wait_for_page_line(late, "step gameon", 0, kStartLimit);
    EXPECT_NE(waiting.find("seat=-1 who=Joining the room... "
                           "message=A game is on. You join when the host is back in the lobby. page=same"),
              std::string::npos)
        << late.log();

    ASSERT_NO_FATAL_FAILURE(host_takes_the_top_row(run, page));
    ASSERT_TRUE(run.wait_for_screen("results", host_win_results)) << page.log() << run.report();
    EXPECT_NE(wait_for_page_line(page, "round {", 0, 2 * kStepLimit), "") << page.log();
    EXPECT_EQ(late.log().find("step lobby"), std::string::npos) << late.log();

    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog for three", catalog_for_three)) << late.log() << run.report();
    const std::string seated = wait_for_page_line(late, "step lobby", 0, kStepLimit);
    EXPECT_NE(seated.find("seat=2 who=You are "), std::string::npos) << late.log();
    EXPECT_NE(seated.find("page=same"), std::string::npos) << late.log();
    finish_page(late);
    finish_room_with_page(run, page);
}

// The host stays on the board while the friend who left is away: the board
// as it stood, seat 1's card dimmed, no invite in the game's place.
ScreenCheck friend_away(const std::string &marks) {
    return [marks](const Screen &s) {
        return board_shows(marks)(s) && seat_card_departed(s, 1) && !invite_screen(s);
    };
}
// The friend back: seat 1's card board blue again.
ScreenCheck friend_back(const std::string &marks) {
    return [marks](const Screen &s) {
        return board_shows(marks)(s) && s.shows(seat_card_point(1), palette_rgb(kPaletteBoardBlue));
    };
}

// The page closes mid-game: the host stays on the board with the friend's
// seat held and dimmed; the link opened again in a new tab takes seat 1
// back and the game goes on to the host's win; then the host goes back to
// the catalog and starts a new game, which seats the same phone, and they
// play it out.
TEST(DesktopTicTacToe, ThePageLeavesMidGameAndComesBackInANewTab) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    // Its screenshots, around the leave, go beside the run's captures, named
    // left-page-*.png.
    ChildProcess page;
    const std::string shots = capture_prefix(run, "left-page");
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(page.start({player->node, player->script, run.join_link(), "3,leave,4,next,4,5,over", shots},
                               child_environment({})));
    });
    if (HasFatalFailure()) return;

    // The page takes 3 and leaves at once.
    ASSERT_TRUE(run.click(cell_centre(0), pending_ring(0))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("friend away", friend_away("100200000"))) << page.log() << run.report();
    ASSERT_TRUE(wait_for_log(page, "step left board=100200000", 2 * kStepLimit)) << page.log();
    kill(page.pid(), SIGUSR1);  // the page comes back in a new tab
    ASSERT_TRUE(run.wait_for_screen("friend back", friend_back("100200000"))) << page.log() << run.report();
    // The host shows the seat back once the new tab has joined; the tab says
    // so once it also shows every mark, which may come a while later.
    EXPECT_NE(wait_for_page_line(page, "step back seat=1 board=100200000", 0, kStepLimit), "") << page.log();

    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("page took 4", board_shows("110220000"))) << page.log() << run.report();
    ASSERT_TRUE(run.click(cell_centre(2), pending_ring(2))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("results", host_win_results)) << run.report();

    // Back to the catalog through the results, and a new game.
    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    const ScreenCheck focused = catalog_focused_on(kTicTacToeTile);
    ASSERT_TRUE(run.wait_for_screen("catalog again", [&](const Screen &s) { return catalog_screen(s) && focused(s); }))
        << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kTicTacToeTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame again", pregame_ready(kCyan))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("new game", game_started)) << run.report();

    // The same phone plays seat 1 of the new game on its turns.
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(run.wait_for_screen("page took 4 anew", board_shows("100020000"))) << page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("page took 5", board_shows("110022000"))) << page.log() << run.report();
    ASSERT_TRUE(run.click(cell_centre(2), pending_ring(2))) << run.report();
    expect_round(wait_for_page_line(page, "round {", 0, 2 * kStepLimit), page,
                 {"\"seat\":\"1\"", "\"status\":\"won\"", "\"board\":\"111022000\"", "\"result\":\"lost\"",
                  "\"errors\":[]"});
    EXPECT_NE(page.log().find("step next game seat=1"), std::string::npos) << page.log();
    EXPECT_TRUE(run.wait_for_screen("results again", host_win_results)) << run.report();
    finish_room_with_page(run, page);
}

// The page closes for good mid-game. The host stays on the board, the
// friend's seat dimmed, and leaves for the lobby: the invite, whose seats
// hold the friend's as reconnecting and whose "Try again" waits for them. A
// new phone takes the lowest free seat (2), leaving the friend's seat held,
// the room is back at the game list, and the host starts another game with
// it: the players sit in seats 0 and 2.
TEST(DesktopTicTacToe, ThePageLeavesForGoodAndTheHostPlaysOnWithANewPhone) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ChildProcess gone_page, new_page;
    host_starts_tic_tac_toe(run, [&] {
        ASSERT_TRUE(gone_page.start({player->node, player->script, run.join_link(), "3,gone",
                                     capture_prefix(run, "gone-page")},
                                    child_environment({})));
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run.click(cell_centre(0), pending_ring(0))) << run.report();
    ASSERT_TRUE(wait_for_log(gone_page, "step gone", 2 * kStepLimit)) << gone_page.log();
    ASSERT_TRUE(run.wait_for_screen("friend gone", friend_away("100200000"))) << run.report();
    finish_page(gone_page);
    // Still the board, after the page's browser has ended too; the status
    // card says the friend's phone left and where Back leads (coral).
    ASSERT_TRUE(run.wait_for_screen("still on the board", [](const Screen &s) {
        return friend_away("100200000")(s) && s.shows({1600, 420}, palette_rgb(kCoral));
    })) << run.report();

    ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave dialog", leave_game_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogLeave)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite, seat held", [](const Screen &s) {
        return invite_screen(s) && s.shows({500, 745}, palette_rgb(kGold));
    })) << run.report();

    ASSERT_TRUE(new_page.start({player->node, player->script, run.join_link(), "4,5,over",
                                capture_prefix(run, "new-page")},
                               child_environment({})));
    const ScreenCheck focused = catalog_focused_on(kTicTacToeTile);
    ASSERT_TRUE(run.wait_for_screen("catalog with the new phone",
                                    [&](const Screen &s) { return catalog_screen(s) && focused(s); }, kStartLimit))
        << new_page.log() << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kTicTacToeTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame with the new phone", pregame_ready(kCyan))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("another game", game_started)) << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 0));
    ASSERT_TRUE(run.wait_for_screen("new page took 4", board_shows("100020000"))) << new_page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 1));
    ASSERT_TRUE(run.wait_for_screen("new page took 5", board_shows("110022000"))) << new_page.log() << run.report();
    ASSERT_TRUE(run.click(cell_centre(2), pending_ring(2))) << run.report();
    expect_round(wait_for_page_line(new_page, "round {", 0, 2 * kStepLimit), new_page,
                 {"\"seat\":\"2\"", "\"status\":\"won\"", "\"result\":\"lost\"", "\"errors\":[]"});
    EXPECT_TRUE(run.wait_for_screen("results with the new phone", host_win_results)) << run.report();
    finish_room_with_page(run, new_page);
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
        ASSERT_TRUE(phone.connect()) << phone.notes();
        ASSERT_EQ(phone.join(), 1) << phone.notes() << run.report();
    });
    if (HasFatalFailure()) return;
    auto view = [&](const std::string &board, int32_t turn) {
        return phone.wait_for_game_view(kGameTicTacToe,
                                        [&](const std::vector<int32_t> &v) { return view_is(v, board, turn); });
    };
    ASSERT_TRUE(view("000000000", 0)) << phone.notes();

    // Out of turn the phone is refused and nothing changes.
    EXPECT_EQ(phone.command({kPlace, 4}), kResultNotYourTurn) << phone.notes();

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
    EXPECT_EQ(phone.command({kPlace, 4}), 0) << phone.notes();
    ASSERT_TRUE(run.wait_for_screen("phone took 4", board_shows("100020000"))) << run.report();
    ASSERT_TRUE(view("100020000", 0)) << phone.notes();
    EXPECT_EQ(phone.command({kPlace, 8}), kResultNotYourTurn) << phone.notes();
    ASSERT_NO_FATAL_FAILURE(host_places(run, 8));
    ASSERT_TRUE(run.wait_for_screen("host took 8", board_shows("100020001"))) << run.report();
    EXPECT_TRUE(view("100020001", 1)) << phone.notes();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
