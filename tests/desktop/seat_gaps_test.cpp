// A room that thins out and fills up again, at the program: seven phones,
// each the project's page in a headless Chromium of its own (its own
// profile), take seats 1..7; five close for good, leaving the players in
// seats 0, 3 and 6 with gaps between them. The host starts maze bombers from
// the catalog and it is played to its results, then overhead rally to its
// results, with the two pages that stay; one more page closes and chess is
// played to a mate with the last one, in seat 3. Then a newcomer (a new
// profile) joins while the seats of the pages gone are held, and a page that
// closed comes back in its own browser (so its resume credential) to the
// seat kept for it, with its name and colour. At every result the host's
// screen and each page tell the same outcome. Every step waits for a sign,
// never for a time.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/games/board/chess.h"
#include "guest/shell/practice_bots.h"
#include "guest/games/party/overhead_rally.h"
#include "support/desktop_run.h"
#include "support/maze_screens.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr const char *kPagePlayer = "seat_gaps_phone_page.mjs";
constexpr int kPhones = 7;
constexpr int kMazeGame = 3, kChessGame = 9, kRallyGame = 10;

// The pages that stay for the games: seats 3 and 6; the others close in
// this order (so seat 1 is the one held longest), seat 4 keeping its browser
// to come back. Seat 6 closes after the rally.
constexpr int kChessSeat = 3, kRallySeat = 6, kReturningSeat = 4;
const std::vector<int> kClosingOrder = {1, 2, 4, 5, 7};

// Three laps of the rally as a page drives them take about 10,600 of the
// program's ticks, a tick a frame: three minutes on an idle machine, and
// measured at 13 minutes on a loaded one. The race is waited for as long as
// three starts.
constexpr std::chrono::milliseconds kRaceLimit = 3 * kStartLimit;

// The rally's waypoints round the track as the page's steering takes them
// ("X.Y/X.Y/..."), the same the practice bot drives by.
std::string rally_waypoints() {
    std::string out;
    for (int n = 0; n < 12; ++n) {
        out += (n == 0 ? "" : "/") + std::to_string(shell::practice_rally_waypoint_x(n)) + "." +
               std::to_string(party_games::rally_waypoint_y(n));
    }
    return out;
}

std::string seat_steps(int seat) {
    const std::string games =
        "lobby,game:3,players:3,shoot:arena,wait,bomb,over,shoot:maze,"
        "game:10,drive:" +
        rally_waypoints() + ",over,shoot:rally";
    if (seat == kChessSeat) return games + ",game:9,52-36,59-31,over,shoot:chess";
    // Closed at the rally's results without screenshots: the final card's
    // layout on a small landscape phone is not this test's to judge.
    if (seat == kRallySeat) return games + ",wait,close";
    if (seat == kReturningSeat) return "lobby,wait,away,shoot:back";
    return "lobby,wait,gone";
}

// The results card after the host's win (its badge disc gold) or loss (cyan).
bool host_won(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kPaletteGold));
}
bool host_lost(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kPaletteCyan));
}

// The catalog under the top bar with tile `tile` open, from which the host
// starts game `game_id` through its pregame card.
void host_starts(DesktopRun &run, const std::string &logs, int game_id) {
    const int tile = game_id - 1;  // on the catalog's first page
    const std::string name = "catalog for game " + std::to_string(game_id);
    ASSERT_TRUE(run.wait_for_screen(name, catalog_tile_open(tile))) << logs << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(tile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen(name + " pregame", pregame_ready(catalog_card_colour(game_id))))
        << logs << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
}

// From the results card back to the room's catalog.
void host_back_to_the_lobby(DesktopRun &run, const std::string &logs) {
    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << logs << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
}

// The page's state at the round's end, from its "round {...}" line, nth
// from 0: its result hook.
std::string round_result(ChildProcess &page, int nth) {
    const std::string line = wait_for_page_line(page, "round {", nth, kStepLimit);
    const std::string key = "\"result\":\"";
    const size_t at = line.find(key);
    return at == std::string::npos ? ""
                                   : line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size());
}

// A chess square's centre for the host, white at the bottom.
DesignPoint chess_square(int square) {
    return {board_games::chess_board_left() + 88.0 * board_games::chess_display_column(square, 0) + 44,
            board_games::chess_board_top() + 88.0 * board_games::chess_display_row(square, 0) + 44};
}
ScreenCheck chess_chosen(int square) {
    return [square](const Screen &s) {
        const DesignPoint c = chess_square(square);
        return s.shows({c.x - 40, c.y}, palette_rgb(kPaletteGold), 12);
    };
}

struct Room {
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;  // page n in seat n, at n - 1
    std::string logs() const { return logs_of(pages); }
    ChildProcess &seat(int n) { return *pages[static_cast<size_t>(n - 1)]; }
};

// Page n joins once page n - 1 has its seat, so it takes seat n.
void seven_pages_join(Room &room, const PagePlayer &player) {
    ASSERT_TRUE(room.run.start()) << room.run.report();
    ASSERT_TRUE(room.run.wait_for_screen("home", home_screen)) << room.run.report();
    ASSERT_TRUE(room.run.press_key("Return", invite_screen)) << room.run.report();
    for (int n = 1; n <= kPhones; ++n) {
        room.pages.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(start_page(room.run, *room.pages.back(), player, seat_steps(n), "page-" + std::to_string(n)));
        const std::string line = wait_for_page_line(*room.pages.back(), "step lobby ", 0, kStartLimit);
        ASSERT_EQ(line.rfind("step lobby seat=" + std::to_string(n) + " who=You are ", 0), 0u)
            << line << "\n"
            << room.logs() << room.run.report();
    }
}

// The pages of kClosingOrder close for good one after another (the one to
// come back keeps its browser).
void five_pages_close(Room &room) {
    for (int n : kClosingOrder) {
        ChildProcess &page = room.seat(n);
        kill(page.pid(), SIGUSR1);
        const std::string left = n == kReturningSeat ? "step away" : "step gone";
        ASSERT_TRUE(wait_for_log(page, left, kStepLimit)) << room.logs();
        if (n != kReturningSeat) {
            ASSERT_NO_FATAL_FAILURE(finish_page(page));
        }
    }
}

TEST(DesktopSeatGapsPage, SevenJoinFiveLeaveTheRestPlayMazeRallyAndChessThenASeatKeptAndANewcomer) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    Room room;
    DesktopRun &run = room.run;
    ASSERT_NO_FATAL_FAILURE(seven_pages_join(room, *player));
    const std::string returning_lobby = wait_for_page_line(room.seat(kReturningSeat), "step lobby ", 0, kStepLimit);
    ASSERT_NO_FATAL_FAILURE(five_pages_close(room));
    ChildProcess &chess_page = room.seat(kChessSeat), &rally_page = room.seat(kRallySeat);

    // Maze bombers with the players in seats 0, 3 and 6: once told, both
    // pages plant a bomb where they stand and stay there, so the host is the
    // last one standing.
    ASSERT_NO_FATAL_FAILURE(host_starts(run, room.logs(), kMazeGame));
    for (ChildProcess *page : {&chess_page, &rally_page}) {
        EXPECT_NE(wait_for_page_line(*page, "step game 3 seat=", 0, kStepLimit), "") << room.logs();
    }
    EXPECT_NE(chess_page.log().find("step game 3 seat=3 player=1"), std::string::npos) << chess_page.log();
    EXPECT_NE(rally_page.log().find("step game 3 seat=6 player=2"), std::string::npos) << rally_page.log();
    // Every player stands at its spawn, players 0, 1 and 2 at (1, 1), (7, 1)
    // and (1, 5): on the host's screen and on both pages, each player in its
    // seat's colour (seat 6's Pink too).
    ASSERT_TRUE(run.wait_for_screen("maze players at their spawns",
                                    [](const Screen &s) {
                                        return maze_player_in_cell(s, 0, 1, 1) && maze_player_in_cell(s, 3, 7, 1) &&
                                               maze_player_in_cell(s, 6, 1, 5);
                                    }))
        << room.logs() << run.report();
    for (ChildProcess *page : {&chess_page, &rally_page}) {
        EXPECT_EQ(wait_for_page_line(*page, "step players ", 0, kStepLimit), "step players 0@1,1 3@7,1 6@1,5")
            << page->log();
        kill(page->pid(), SIGUSR1);
    }
    ASSERT_TRUE(run.wait_for_screen("maze won by the host", host_won)) << room.logs() << run.report();
    EXPECT_EQ(round_result(chess_page, 0), "lost") << chess_page.log();
    EXPECT_EQ(round_result(rally_page, 0), "lost") << rally_page.log();
    ASSERT_NO_FATAL_FAILURE(host_back_to_the_lobby(run, room.logs()));

    // Overhead rally: each page drives its car round the track and the host
    // steers nowhere; the first car home wins, and the host lost.
    ASSERT_NO_FATAL_FAILURE(host_starts(run, room.logs(), kRallyGame));
    for (ChildProcess *page : {&chess_page, &rally_page}) {
        const std::string drove = wait_for_page_line(*page, "step drove ", 0, kRaceLimit);
        ASSERT_NE(drove, "") << room.logs() << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("rally lost by the host", host_lost)) << room.logs() << run.report();
    const std::string results[] = {round_result(chess_page, 1), round_result(rally_page, 1)};
    EXPECT_TRUE((results[0] == "won" && results[1] == "lost") || (results[0] == "lost" && results[1] == "won") ||
                (results[0] == "shared" && results[1] == "shared"))
        << results[0] << " " << results[1] << "\n"
        << room.logs();

    // Seat 6 closes for good at the results; chess with the host and seat 3,
    // black mating in two: f3 e5 g4 Qh4#.
    kill(rally_page.pid(), SIGUSR1);
    ASSERT_TRUE(wait_for_log(rally_page, "step gone", kStepLimit)) << rally_page.log();
    ASSERT_NO_FATAL_FAILURE(finish_page(rally_page));
    ASSERT_NO_FATAL_FAILURE(host_back_to_the_lobby(run, room.logs()));
    ASSERT_NO_FATAL_FAILURE(host_starts(run, room.logs(), kChessGame));
    EXPECT_NE(wait_for_page_line(chess_page, "step game 9 seat=3 player=1", 0, kStepLimit), "") << chess_page.log();
    const int host_moves[][2] = {{13, 21}, {14, 30}};
    const char *page_moves[] = {"step moved 52-36", "step moved 59-31"};
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(run.click(chess_square(host_moves[n][0]))) << run.report();
        ASSERT_TRUE(run.wait_for_screen("host chose", chess_chosen(host_moves[n][0]))) << run.report();
        ASSERT_TRUE(run.click(chess_square(host_moves[n][1]))) << run.report();
        ASSERT_NE(wait_for_page_line(chess_page, page_moves[n], 0, kStepLimit), "") << chess_page.log() << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("chess lost by the host", host_lost)) << chess_page.log() << run.report();
    EXPECT_EQ(round_result(chess_page, 2), "won") << chess_page.log();
    ASSERT_NO_FATAL_FAILURE(host_back_to_the_lobby(run, room.logs()));

    // Every seat but 0 and 3 is held for a page gone, none free: a newcomer
    // takes the seat held longest (seat 1's), and the page of seat 4, back
    // in its own browser, finds its seat kept, with its name and colour.
    room.pages.push_back(std::make_unique<ChildProcess>());
    ChildProcess &newcomer = *room.pages.back();
    ASSERT_TRUE(start_page(run, newcomer, *player, "lobby,shoot:newcomer", "page-newcomer"));
    const std::string seated = wait_for_page_line(newcomer, "step lobby ", 0, kStartLimit);
    EXPECT_EQ(seated.rfind("step lobby seat=1 who=You are ", 0), 0u) << seated << "\n" << newcomer.log();
    ChildProcess &returning = room.seat(kReturningSeat);
    kill(returning.pid(), SIGUSR1);
    const std::string back = wait_for_page_line(returning, "step back ", 0, kStepLimit);
    EXPECT_EQ(back, "step back " + returning_lobby.substr(std::string("step lobby ").size())) << returning.log();
    ASSERT_TRUE(run.wait_for_screen("catalog for the room", catalog_tile_open(kMazeGame - 1))) << run.report();
    for (ChildProcess *page : {&newcomer, &returning, &chess_page}) ASSERT_NO_FATAL_FAILURE(finish_page(*page));
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
