// Maze bombers at the program, end to end. In solo practice the host picks
// maze bombers in the practice catalog and stands idle at its spawn: the
// practice bot walks over, bombs it and wins, and the results overlay
// comes; the practice seed's game, played here on the game's own rules
// with the bot's rule, ends inside 20 seconds of game time. In a hosted
// room the phone page plays seat 1 in headless Chromium: it walks out of
// its corner, plants a bomb and walks back away from it, while the host's
// taps on the d-pad walk the host's player out of its own corner. Every
// screen is waited for, never slept for, and checked at points of the
// arena from the game's own geometry against the art's seat colours.
#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/stage/lockstep.h"
#include "support/desktop_run.h"
#include "support/maze_screens.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kMazeGame = 3;
constexpr int kMazeTile = kMazeGame - 1;  // on the catalog's first page
constexpr int32_t kPracticeSeed = 794;    // practice's first round
constexpr int32_t kBotSeat = 1;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kGameTimeLimitSeconds = 20;

// The status card's face while the host's player is in the game (gold) or
// while the game waits (the board's blue).
constexpr DesignPoint kStatusCard = {100, 366};
// The d-pad's right arm, beside its chevron.
constexpr DesignPoint kPadRight = {72 + 224 + 28, 512 + 112 + 28};

// The game under way with the host's player in: the arena's frame and the
// gold status card.
bool maze_playing(const Screen &s) {
    return s.shows({527, 500}, palette_rgb(kPaletteBoardBlue), 10) && s.shows(kStatusCard, palette_rgb(kPaletteGold), 10);
}

// The host standing at its spawn, (1, 1).
bool host_at_spawn(const Screen &s) {
    return maze_playing(s) && maze_player_in_cell(s, 0, 1, 1);
}

// The host's player has left its spawn along row 1 (the cells next to a
// spawn never hold a crate, so the first step right is always free).
bool host_walked_right(const Screen &s) {
    if (maze_player_in_cell(s, 0, 1, 1)) return false;
    for (int x = 2; x < 8; ++x) {
        if (maze_player_in_cell(s, 0, x, 1)) return true;
    }
    return false;
}

// The practice seed's game as the room plays it against an idle host: each
// turn both seats' inputs, then a simulation step of six ticks. The ticks
// it takes to end, or -1 when it does not end within `limit` ticks.
int32_t practice_game_ticks(int32_t limit) {
    maze_reset();
    lockstep::session_epoch = 1;
    if (maze_start(kPracticeSeed, 0b11, 2) != 1) return -1;
    int32_t ticks = 0;
    while (maze_phase == 1 && ticks < limit) {
        int32_t turn = shell::lockstep_next_commit_turn();
        int32_t bot = shell::practice_maze_bot_input(kBotSeat);
        if (maze_apply_lockstep_input(1, turn, 0, 0) != 0 || maze_apply_lockstep_input(1, turn, kBotSeat, bot) != 0) {
            return -1;
        }
        for (int32_t tick = 0; tick < kMazeStepTicks; ++tick) maze_step();
        ticks += kMazeStepTicks;
    }
    bool ended = maze_phase == 2;
    maze_reset();
    return ended ? ticks : -1;
}

TEST(DesktopMazeBombers, PractiseAgainstTheIdleHostEndsOnTheResults) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    const int32_t limit = kGameTimeLimitSeconds * kTicksPerSecond;
    const int32_t ticks = practice_game_ticks(limit);
    ASSERT_GT(ticks, 0) << "the practice game does not end within " << kGameTimeLimitSeconds << " s of game time";

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kMazeTile));
    ASSERT_TRUE(run.wait_for_screen("arena", host_at_spawn)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("results", results_overlay)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// How many cells the host can walk from its spawn (1, 1) in a direction at
// the start of the practice seed's game before a block or a crate.
int free_cells_from_spawn(int dx, int dy) {
    maze_reset();
    lockstep::session_epoch = 1;
    if (maze_start(kPracticeSeed, 0b11, 2) != 1) return 0;
    int n = 0;
    for (int x = 1 + dx, y = 1 + dy; maze_is_block(x, y) == 0 && maze_crate_at(x, y) == 0; x += dx, y += dy) ++n;
    maze_reset();
    return n;
}

// The host's player somewhere on its spawn's row or column at least two
// cells from the spawn: walked on while the key or pad was held (a tap
// walks one cell).
bool host_two_cells_along(const Screen &s, int dx, int dy) {
    for (int k = 2; k < 8; ++k) {
        if (maze_player_in_cell(s, 0, 1 + k * dx, 1 + k * dy)) return true;
    }
    return false;
}

// Practice: D held walks the host's player right cell after cell, and so
// does the d-pad's right arm held under the pointer.
TEST(DesktopMazeBombers, HeldKeysAndPadWalkTheHostInPractice) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    ASSERT_GE(free_cells_from_spawn(1, 0), 2) << "the practice seed leaves two cells right of the spawn";
    struct Way {
        const char *name;
        bool key;
    };
    for (Way way : {Way{"key D", true}, Way{"d-pad", false}}) {
        SCOPED_TRACE(way.name);
        DesktopRun run;
        ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kMazeTile));
        ASSERT_TRUE(run.wait_for_screen("arena", host_at_spawn)) << run.report();
        ASSERT_TRUE(way.key ? run.key_down("d") : run.pointer_to(kPadRight) && run.pointer_down()) << run.report();
        std::string walked = std::string("walked right, ") + way.name;
        ASSERT_TRUE(run.wait_for_screen(walked, [](const Screen &s) { return host_two_cells_along(s, 1, 0); }))
            << run.report();
        ASSERT_TRUE(way.key ? run.key_up("d") : run.pointer_up()) << run.report();
        EXPECT_EQ(run.close_window(), 0) << run.report();
    }
}

constexpr const char *kPagePlayer = "maze_bombers_phone_page.mjs";

// A room with the page playing seat 1 with `steps`, the host's way through
// the catalog and the pregame card to the match, the host at its spawn.
void open_room_match(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps) {
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, player, steps));
    ASSERT_TRUE(run.click(catalog_tile_centre(kMazeTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kMazeGame))))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("room arena", host_at_spawn)) << page.log() << run.report();
}

// Seat 1 starts at (7, 1): it walks left out of its corner, plants a bomb
// there, walks back right to its corner and down out of the blast's reach.
TEST(DesktopMazeBombers, ThePhonePageWalksAndBombsWhileTheHostsTapsWalk) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_match(run, page, *player, "walk:4,bomb,walk:2,walk:3,shoot:playing,host"));

    // The host taps right until its player has walked (a tap is one turn's
    // input; a few taps cover a turn the ring has not yet committed).
    bool walked = false;
    for (int tap = 0; tap < 5 && !walked; ++tap) {
        ASSERT_TRUE(run.click(kPadRight)) << page.log() << run.report();
        walked = run.wait_for_screen("host walked", host_walked_right, std::chrono::seconds(20)).has_value();
    }
    ASSERT_TRUE(walked) << page.log() << run.report();

    // A hold let go as soon as the player left its cell walks no further
    // than the release (a step the release reached the room after at most).
    const std::string left = wait_for_page_line(page, "step walked 4 ", 0, kStepLimit);
    EXPECT_EQ(left.rfind("step walked 4 from 7,1 to ", 0), 0u) << left << "\n" << page.log();
    EXPECT_NE(left.find(" ok"), std::string::npos) << left << "\n" << page.log();
    EXPECT_TRUE(left.find(" past 0 ") != std::string::npos || left.find(" past 1 ") != std::string::npos)
        << left << "\n" << page.log();
    const std::string bombed = wait_for_page_line(page, "step bombed ", 0, kStepLimit);
    EXPECT_NE(bombed.find(" ok"), std::string::npos) << bombed << "\n" << page.log();
    for (const char *way : {"step walked 2 ", "step walked 3 "}) {
        const std::string walked_back = wait_for_page_line(page, way, 0, kStepLimit);
        EXPECT_NE(walked_back, "") << way << "\n" << page.log();
    }
    // The page sees the host's player where the host's taps took it.
    const std::string host = wait_for_page_line(page, "step host at ", 0, kStepLimit);
    EXPECT_EQ(host.rfind("step host at ", 0), 0u) << page.log();
    EXPECT_EQ(host.find("step host at 1,1"), std::string::npos) << host << "\n" << page.log();
    finish_room_with_page(run, page);
}

// The page bombs its way into row 1 (the bomb at (6, 1) clears the crate
// at (5, 1) when there is one), then holds left from its corner until its
// player has left the cell and lets go, three times, the cell beyond open
// each time. The player walks no further than the release: at most a step
// that came before the release reached the room, which a loaded machine
// allows now and then, and never every time (before, the turns the page
// had sent with the arrow held walked it one cell on, six holds of six).
TEST(DesktopMazeBombers, AHeldArrowStopsAtItsRelease) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_match(
        run, page, *player, "walk:4,bomb,walk:2,walk:3,blast,walk:1,walk:4,walk:2,walk:4,walk:2,walk:4,walk:2"));
    int stopped = 0;
    for (int hold = 1; hold <= 3; ++hold) {
        const std::string line = wait_for_page_line(page, "step walked 4 ", hold, kStepLimit);
        std::printf("%s\n", line.c_str());
        ASSERT_NE(line.find(" ok past "), std::string::npos) << line << "\n" << page.log();
        EXPECT_NE(line.find(" open"), std::string::npos) << line << "\n" << page.log();
        EXPECT_TRUE(line.find(" past 0 ") != std::string::npos || line.find(" past 1 ") != std::string::npos)
            << line << "\n" << page.log();
        if (line.find(" past 0 ") != std::string::npos) stopped += 1;
    }
    EXPECT_GE(stopped, 1) << page.log();
    finish_room_with_page(run, page);
}

// A seat's badge dimmed: its frame's inside, left of "Offline", darker than
// a present player's board blue. The badges stand two a row, seats 0 and 1
// on top.
bool seat_offline(const Screen &s, int seat) {
    const double x = 1588 + 184 * (seat % 2), y = 236 + 204 * (seat / 2);
    return darker(s.at({x + 20, y + 150}), palette_rgb(kPaletteBoardBlue));
}
bool seat_one_offline(const Screen &s) {
    return maze_playing(s) && seat_offline(s, 1);
}

// The page walks out of its corner and closes for good. The game goes on
// without it: its badge dims, and the host's taps still walk the host's
// player, as the ring commits the departed seat's turns standing still.
TEST(DesktopMazeBombers, ThePageLeavesForGoodAndTheHostPlaysOn) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_match(run, page, *player, "walk:4,gone"));
    ASSERT_TRUE(wait_for_log(page, "step gone", kStepLimit)) << page.log();
    finish_page(page);
    ASSERT_TRUE(run.wait_for_screen("seat 1 offline", seat_one_offline)) << run.report();

    bool walked = false;
    for (int tap = 0; tap < 5 && !walked; ++tap) {
        ASSERT_TRUE(run.click(kPadRight)) << run.report();
        walked = run.wait_for_screen("host walked alone", host_walked_right, std::chrono::seconds(20)).has_value();
    }
    EXPECT_TRUE(walked) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// "Play again", the wide button of the results card's row.
constexpr DesignPoint kPlayAgain{824, 670};

// The page plants a bomb where it stands and stays there: the host wins.
// At the results the page closes, and the host's card pauses the rematch
// ("Play again" a flat "Waiting"). The page comes back in a new tab and
// takes its seat back: the card offers "Play again" again and the page says
// everyone is back; the host's "Play again" and the page's acceptance start
// the next match.
TEST(DesktopMazeBombers, ARematchPausedForAPageGoneGoesOnWhenItIsBack) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_match(run, page, *player, "bomb,over,away,settled,accept"));
    // The page leaves as soon as it has seen the match end, so the card
    // comes paused.
    ASSERT_TRUE(wait_for_log(page, "step away", kStepLimit)) << page.log();
    ASSERT_TRUE(run.wait_for_screen("rematch paused", results_overlay_waiting)) << page.log() << run.report();
    kill(page.pid(), SIGUSR1);
    const std::string back = wait_for_page_line(page, "step settled words=", 0, kStepLimit);
    EXPECT_NE(back.find("Everyone is back."), std::string::npos) << page.log();
    ASSERT_TRUE(run.wait_for_screen("rematch on offer again", results_overlay)) << page.log() << run.report();
    ASSERT_TRUE(run.click(kPlayAgain)) << page.log() << run.report();
    EXPECT_NE(wait_for_page_line(page, "step rematch playing", 0, kStepLimit), "") << page.log();
    ASSERT_TRUE(run.wait_for_screen("the next match", host_at_spawn)) << page.log() << run.report();
    finish_room_with_page(run, page);
}

// The game of four under way with the pages of the seats in `offline` gone
// and the others' in.
auto four_with_offline(int offline) {
    return [offline](const Screen &s) {
        if (!maze_playing(s)) return false;
        for (int seat = 1; seat <= 3; ++seat) {
            if (seat_offline(s, seat) != ((offline >> seat & 1) != 0)) return false;
        }
        return true;
    };
}

// The results card after the host's loss: its badge disc cyan. With
// players gone the rematch is paused, so "Play again" is a flat "Waiting".
bool host_loss_results_paused(const Screen &s) {
    return results_overlay_waiting(s) && s.shows(kResultsBadge, palette_rgb(kPaletteCyan));
}

// The bomb button, a tap on its middle.
constexpr DesignPoint kBombButton = {kMazeBombX + kMazeBombSize / 2, kMazeBombY + kMazeBombSize / 2};

// Three pages play seats 1 to 3 and close mid-match. The first comes back
// in a new tab, takes its seat and walks its player down, then closes for
// good too. The host plants a bomb where it stands and is blown up: with
// no player left standing whose phone is in the room, the match ends, and
// the host's screen shows its results card (the three standing share the
// win, the host lost).
TEST(DesktopMazeBombers, PagesGoneForGoodThenTheHostBlownUpEndTheMatch) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess first, second, third;
    auto logs = [&] { return first.log() + second.log() + third.log(); };
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, first, *player, "return,walk:3,gone"));
    ASSERT_TRUE(start_page(run, second, *player, "gone", "phone-page-2"));
    ASSERT_TRUE(start_page(run, third, *player, "gone", "phone-page-3"));
    ASSERT_NE(wait_for_page_line(first, "step lobby seat=1", 0, kStepLimit), "") << logs();
    // The two later pages take seats 2 and 3 in the order their browsers
    // come up.
    std::vector<std::string> later_seats;
    for (ChildProcess *page : {&second, &third}) {
        later_seats.push_back(wait_for_page_line(*page, "step lobby seat=", 0, kStartLimit));
    }
    std::sort(later_seats.begin(), later_seats.end());
    ASSERT_EQ(later_seats, (std::vector<std::string>{"step lobby seat=2", "step lobby seat=3"})) << logs();
    ASSERT_TRUE(run.click(catalog_tile_centre(kMazeTile))) << logs() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kMazeGame)))) << logs() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << logs() << run.report();
    ASSERT_TRUE(run.wait_for_screen("match of four", host_at_spawn)) << logs() << run.report();

    ASSERT_TRUE(wait_for_log(first, "step away", kStepLimit)) << logs();
    ASSERT_TRUE(wait_for_log(second, "step gone", kStepLimit)) << logs();
    ASSERT_TRUE(wait_for_log(third, "step gone", kStepLimit)) << logs();
    ASSERT_TRUE(run.wait_for_screen("every page gone", four_with_offline(0b1110))) << logs() << run.report();

    kill(first.pid(), SIGUSR1);
    EXPECT_NE(wait_for_page_line(first, "step back seat=1 playing", 0, kStepLimit), "") << logs();
    const std::string walked = wait_for_page_line(first, "step walked 3 ", 0, kStepLimit);
    EXPECT_EQ(walked.rfind("step walked 3 from 7,1 to ", 0), 0u) << walked << "\n" << logs();
    EXPECT_NE(walked.find(" ok"), std::string::npos) << walked << "\n" << logs();
    ASSERT_TRUE(wait_for_log(first, "step gone", kStepLimit)) << logs();
    ASSERT_TRUE(run.wait_for_screen("the page gone again", four_with_offline(0b1110))) << logs() << run.report();
    for (ChildProcess *page : {&first, &second, &third}) ASSERT_NO_FATAL_FAILURE(finish_page(*page));

    ASSERT_TRUE(run.click(kBombButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("the host's loss", host_loss_results_paused)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
