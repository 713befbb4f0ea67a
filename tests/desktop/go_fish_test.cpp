// Go fish at the program, end to end. In solo practice the host picks go
// fish in the practice catalog and asks the bot with real clicks through
// xdotool, a rank button, the bot's row, then Ask!, each turn for the
// highest rank it holds (from the second row of buttons once it holds eight
// or nine ranks); the bot asks round-robin. Round 1 deals with seed 794, and
// after 56 asks the bot wins 8 books to 5 and the results overlay shows the
// final score. In a hosted room the phone page in headless Chromium
// (go_fish_phone_page.mjs) plays seat 1 through its buttons against the
// host's clicks, to the end. Every hand the practice screens must show comes
// from the game's own rules run here with the bot's rule; each screen is
// waited for and checked at layout-fixed points against the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/go_fish_screen.h"
#include "guest/guest_state.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using board_games::kGoFishRanks;

constexpr int32_t kGameGoFish = 2;
constexpr int kGoFishTile = 1;  // game 2 on the catalog's first page
constexpr int32_t kHost = 0;
constexpr int32_t kBot = 1;
constexpr int32_t kPracticeSeed = 794;  // practice round 1

constexpr int32_t kCream = kPaletteCream;      // a rank button's face
constexpr int32_t kGold = kPaletteGold;        // the chosen rank's frame, the ask button the host may press
constexpr int32_t kOpenStep = kPaletteBoardBlue;  // an ask step still to take, the disabled ask button
constexpr int32_t kDoneStep = 6;               // an ask step taken
constexpr int32_t kChosenSeat = kPaletteCyan;  // the chosen seat's frame

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// The rectangle the guest's layout call left current.
Rect current_rect(void) {
    return {ui_rect_x_get(), ui_rect_y_get(), ui_rect_w_get(), ui_rect_h_get()};
}
Rect rank_button(int slot) {
    board_games::go_fish_layout_rank_button(slot);
    return current_rect();
}
// Row k of the seat list; its height depends on the playing seats of the
// accepted view, so a test lays it out with a two-seat view accepted.
Rect seat_row(int k) {
    board_games::go_fish_layout_target_button(k);
    return current_rect();
}
Rect ask_button(void) {
    board_games::go_fish_layout_ask_button();
    return current_rect();
}
DesignPoint centre(Rect r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The face of the ask panel's step row n (0 the rank, 1 the seat): a point
// near its right end, clear of its title and hint.
DesignPoint step_row_face(int n) {
    board_games::go_fish_layout_step_row(n);
    return {ui_rect_x_get() + ui_rect_w_get() - 14, ui_rect_y_get() + ui_rect_h_get() / 2};
}
bool step_shows(const Screen &s, int n, int32_t colour) {
    return s.shows(step_row_face(n), palette_rgb(colour), 10);
}

// A rank button's cream face near its top-right corner, clear of its rank
// label; the chosen one is drawn higher and its face still covers the
// point.
bool slot_holds_card(const Screen &s, int slot) {
    const Rect r = rank_button(slot);
    return s.shows({r.x + r.w - 24, r.y + 24}, palette_rgb(kCream), 10);
}
// The hand as `held` rank buttons: the slots before it show a card, the
// next one none.
bool hand_shows(const Screen &s, int held) {
    for (int slot = 0; slot < held; ++slot) {
        if (!slot_holds_card(s, slot)) return false;
    }
    return !slot_holds_card(s, held);
}
// The host's turn with nothing chosen: both step rows open, the ask button
// not the gold one the host may press.
bool host_to_ask(const Screen &s) {
    const Rect button = ask_button();
    return step_shows(s, 0, kOpenStep) && step_shows(s, 1, kOpenStep) &&
           s.shows({button.x + 24, button.y + button.h / 2}, palette_rgb(kOpenStep), 10);
}
ScreenCheck host_to_ask_holding(int held) {
    return [held](const Screen &s) { return host_to_ask(s) && hand_shows(s, held); };
}
// The rank in `slot` chosen: its gold frame 4 left of the lifted button, the
// first step taken.
ScreenCheck rank_chosen(int slot) {
    return [slot](const Screen &s) {
        const Rect r = rank_button(slot);
        return s.shows({r.x - 4, r.y - board_games::kGoFishChosenRankLift + r.h / 2}, palette_rgb(kGold), 10) && step_shows(s, 0, kDoneStep);
    };
}
// The seat in row 1 chosen as well: its cyan frame, both steps taken and
// the ask button gold.
bool ask_ready(const Screen &s) {
    const Rect row = seat_row(1), button = ask_button();
    return s.shows({row.x - 4, row.y + row.h / 2}, palette_rgb(kChosenSeat), 10) && step_shows(s, 1, kDoneStep) &&
           s.shows({button.x + 24, button.y + button.h / 2}, palette_rgb(kGold), 10);
}

// Accepts seat 0's words of the game as it stands as the host's view, so
// the guest's layout calls here place the seat rows as the program does.
void accept_host_view(void) {
    go_fish_scene_viewer = kHost;
    board_games::go_fish_present_reset();
    ASSERT_EQ(board_games::go_fish_build_host_view(kHost, 0), 1) << go_fish_view_error;
}

// One ask of the host's as the plan has it: the rank, its button's slot
// among the held ranks, and how many ranks the host held then.
struct HostAsk {
    int rank = 0, slot = 0, held = 0;
};

int held_ranks(int32_t seat) {
    int held = 0;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) held += board_games::go_fish_rank_count(seat, rank) > 0;
    return held;
}

// The practice round played out here on the game's own rules: the host asks
// the bot for its highest held rank, the bot asks the host round-robin (the
// first rank it holds from the one after its last ask, starting at the
// ace). Returns the host's asks; `asks` counts both seats' asks.
std::vector<HostAsk> practice_plan(int *asks) {
    using namespace board_games;
    std::vector<HostAsk> plan;
    *asks = 0;
    if (go_fish_start(kPracticeSeed, 3, 2) != 1) return plan;
    int32_t bot_next = 0;
    while (go_fish_phase == 1 && *asks < 1000) {
        if (go_fish_current_seat == kHost) {
            HostAsk ask{-1, 0, held_ranks(kHost)};
            for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
                if (go_fish_rank_count(kHost, rank) > 0) ask.rank = rank;
            }
            for (int32_t rank = 0; rank < ask.rank; ++rank) ask.slot += go_fish_rank_count(kHost, rank) > 0;
            if (ask.rank < 0 || go_fish_apply_ask(kHost, kBot, ask.rank) != 0) break;
            plan.push_back(ask);
        } else {
            int32_t rank = bot_next;
            while (go_fish_rank_count(kBot, rank) == 0) rank = (rank + 1) % kGoFishRanks;
            if (go_fish_apply_ask(kBot, kHost, rank) != 0) break;
            bot_next = (rank + 1) % kGoFishRanks;
        }
        *asks += 1;
    }
    return plan;
}

// Game time a hurried wait for the host's turn runs ahead at a time.
constexpr std::chrono::milliseconds kOtherTurnSlice{1000};

// Waits for the host's turn holding `held` ranks (any number when -1), then
// asks the bot's or phone's row for the rank in `slot` by clicks: the rank
// button, the seat row, Ask!.
// Unhurried, the program's clock keeps its own pace, which a test of that
// pace watches.
void host_asks(DesktopRun &run, const std::string &name, int held, int slot, const ChildProcess *page = nullptr,
               bool hurried = true) {
    const auto notes = [&] { return (page != nullptr ? page->log() : std::string()) + run.report(); };
    const ScreenCheck turn = held >= 0 ? host_to_ask_holding(held) : ScreenCheck(host_to_ask);
    // The bot's asks and the asks' animations run on the game clock; the
    // host's turn then waits for its clicks, so a slice of any length passes
    // nothing by.
    const std::optional<Screen> seen = hurried ? run.wait_for_screen_hurried(name + " turn", turn, kOtherTurnSlice)
                                               : run.wait_for_screen(name + " turn", turn);
    ASSERT_TRUE(seen.has_value()) << notes();
    ASSERT_TRUE(run.click(centre(rank_button(slot)))) << name << "\n" << notes();
    ASSERT_TRUE(run.wait_for_screen(name + " rank", rank_chosen(slot))) << notes();
    ASSERT_TRUE(run.click(centre(seat_row(1)))) << name << "\n" << notes();
    ASSERT_TRUE(run.wait_for_screen(name + " seat", ask_ready)) << notes();
    ASSERT_TRUE(run.click(centre(ask_button()))) << name << "\n" << notes();
}

TEST(DesktopGoFish, PractiseAWholeGameAskingByClicksAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    int asks = 0;
    const std::vector<HostAsk> plan = practice_plan(&asks);
    // The round: the deal, 56 asks, the bot's 8 books to the host's 5.
    ASSERT_EQ(asks, 56);
    ASSERT_EQ(go_fish_phase, 2);
    EXPECT_EQ(go_fish_books[kBot], 8);
    EXPECT_EQ(go_fish_books[kHost], 5);
    EXPECT_EQ(go_fish_winners_mask, 1 << kBot);
    ASSERT_EQ(plan.front().held, 6);  // A 2 3 8 Q K
    bool second_row = false;
    for (const HostAsk &ask : plan) second_row = second_row || ask.slot >= board_games::kGoFishRanksPerRow;
    EXPECT_TRUE(second_row) << "no ask from the second row of buttons";
    ASSERT_NO_FATAL_FAILURE(accept_host_view());

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kGoFishTile));
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string name = "ask " + std::to_string(i + 1) + " rank " + std::to_string(plan[i].rank);
        ASSERT_NO_FATAL_FAILURE(host_asks(run, name, plan[i].held, plan[i].slot));
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("final score", results_overlay, kOtherTurnSlice)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The host picks go fish in the room's game list and starts it.
void host_starts_go_fish(DesktopRun &run) {
    ASSERT_TRUE(run.click(catalog_tile_centre(kGoFishTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kGameGoFish)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
}

// The host asks seat 1 for its first rank on each of its turns until the
// results show; 52 cards make at most 13 books, so a game ends within a few
// hundred asks. `asked` counts the host's asks.
void host_asks_to_the_end(DesktopRun &run, ChildProcess &page, int *asked) {
    for (*asked = 0; *asked < 300; ++*asked) {
        const std::string name = "ask " + std::to_string(*asked + 1);
        // Go fish has no turn clock: hurrying the presentations cannot rush
        // the pages, and the host's turn and the results both wait.
        const std::optional<Screen> now = run.wait_for_screen_hurried(
            name + " or results", [](const Screen &s) { return results_overlay(s) || host_to_ask(s); },
            kOtherTurnSlice);
        ASSERT_TRUE(now.has_value()) << page.log() << run.report();
        if (results_overlay(*now)) return;
        ASSERT_NO_FATAL_FAILURE(host_asks(run, name, -1, 0, &page));
    }
    FAIL() << "no results after 300 asks of the host's\n" << page.log();
}

constexpr const char *kPagePlayer = "go_fish_phone_page.mjs";
constexpr DesignPoint kPlayAgain = {800, 670};

// The page plays seat 1 of a hosted room, asking the host round-robin
// through its buttons; the host asks the page's seat for the first rank it
// holds on each of its turns. The deal is the room's own, so the host's
// screens are checked for the turn and the choices, not for given hands.
// Screenshots of the page after its first ask and at the end go beside the
// run's captures, named phone-page-*.png.
TEST(DesktopGoFish, ThePhonePageAsksThroughItsButtonsToTheEnd) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    // Two seats, as in the room: the seat rows are laid out for one other seat.
    ASSERT_EQ(board_games::go_fish_start(kPracticeSeed, 3, 2), 1);
    ASSERT_NO_FATAL_FAILURE(accept_host_view());

    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, "ask,shoot:playing,asks,over,shoot:over"));
    ASSERT_NO_FATAL_FAILURE(host_starts_go_fish(run));
    int host_asked = 0;
    ASSERT_NO_FATAL_FAILURE(host_asks_to_the_end(run, page, &host_asked));
    EXPECT_GT(host_asked, 0);
    ASSERT_TRUE(run.wait_for_screen_hurried("results", results_overlay, kOtherTurnSlice)) << page.log() << run.report();

    // The page asked on its turns and saw the round end with a winner.
    EXPECT_NE(wait_for_page_line(page, "step asked ", 0, kStepLimit), "") << page.log();
    const std::string round = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text : {std::string("\"seat\":\"1\""), std::string("\"errors\":[]")}) {
        EXPECT_NE(round.find(text), std::string::npos) << text << " in " << round << "\n" << page.log();
    }
    EXPECT_TRUE(round.find("\"status\":\"won\"") != std::string::npos ||
                round.find("\"status\":\"draw\"") != std::string::npos)
        << round;
    // All 13 books laid down between the two seats, the pond empty, and the
    // page's result and winners those of the books: the most books win.
    const size_t books_at = round.find("\"books\":\"");
    ASSERT_NE(books_at, std::string::npos) << round;
    int host_books = -1, page_books = -1;
    ASSERT_EQ(std::sscanf(round.c_str() + books_at, "\"books\":\"%d,%d,", &host_books, &page_books), 2) << round;
    EXPECT_EQ(host_books + page_books, 13) << round;
    EXPECT_NE(round.find("\"pond\":\"0\""), std::string::npos) << round;
    const int winners = (host_books >= page_books ? 1 : 0) | (page_books >= host_books ? 2 : 0);
    EXPECT_NE(round.find("\"winners\":\"" + std::to_string(winners) + "\""), std::string::npos) << round;
    const char *result = page_books >= host_books ? "\"result\":\"won\"" : "\"result\":\"lost\"";
    EXPECT_NE(round.find(result), std::string::npos) << result << " in " << round;
    finish_room_with_page(run, page);
}

// A room of the host and `phones` phones, all played by one player script
// with `steps`, and go fish started in it: the first phone joins, then the
// others once the test tells the script (SIGUSR1) that the host shows it.
void start_with_phones(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                       int phones) {
    // As many seats as in the room: the host's rows are laid out for them.
    ASSERT_EQ(board_games::go_fish_start(kPracticeSeed, (1 << (phones + 1)) - 1, phones + 1), 1);
    ASSERT_NO_FATAL_FAILURE(accept_host_view());
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, player, steps));
    kill(page.pid(), SIGUSR1);
    ASSERT_TRUE(wait_for_log(page, "step lobby seat=" + std::to_string(phones), kStartLimit)) << page.log();
    ASSERT_NO_FATAL_FAILURE(host_starts_go_fish(run));
}

// Three seats: the host and two phones, both played by one player script
// that knows both phones' hands. Once the pond is empty it asks, from
// either phone, for a rank the asked seat holds none of (the host, or the
// other phone): nothing passes and the turn goes on, and both pages must say
// so, never that cards passed. The host asks seat 1 for its first rank on
// each of its turns, to the end.
TEST(DesktopGoFish, WithThePondEmptyAMissSaysNothingPassedOnBothPhones) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "go_fish_two_phones_page.mjs");
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(start_with_phones(run, page, *player, "shoot:dry-miss", 2));
    int host_asked = 0;
    ASSERT_NO_FATAL_FAILURE(host_asks_to_the_end(run, page, &host_asked));
    ASSERT_NE(wait_for_page_line(page, "round {", 0, kStepLimit), "") << page.log();
    // Every sure miss with the pond empty: both pages say nothing passed.
    const std::string first = wait_for_page_line(page, "step dry miss ", 0, kStepLimit);
    ASSERT_NE(first, "") << "no ask for a rank the asked seat lacked came with the pond empty\n" << page.log();
    std::istringstream lines(page.log());
    for (std::string miss; std::getline(lines, miss);) {
        if (miss.rfind("step dry miss ", 0) != 0) continue;
        const std::string words = miss.substr(miss.find(':') + 2);
        const size_t split = words.find(" / ");
        ASSERT_NE(split, std::string::npos) << miss;
        for (const std::string &shown : {words.substr(0, split), words.substr(split + 3)}) {
            EXPECT_EQ(shown.rfind("No match! Next turn | ", 0), 0u) << miss;
            EXPECT_NE(shown.find(" asked "), std::string::npos) << miss;
        }
    }
    // "Play again" asks both phones: the card waits for them, with "Waiting"
    // in place of the gold button.
    ASSERT_TRUE(run.click(kPlayAgain)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("rematch asked of both phones", results_overlay_waiting)) << run.report();
    finish_room_with_page(run, page);
}

// The round's result on the host's screen: go fish's own, the status card
// at the top of the right panel turned cream, or the results card over the
// table.
bool round_result_shown(const Screen &s) {
    return results_overlay(s) || s.shows({1760, 420}, palette_rgb(kCream), 10);
}

// Milliseconds from `then` (ms since the epoch, as a page's clock gives it)
// to `now`.
long long ms_since(long long then, std::chrono::system_clock::time_point now) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() - then;
}

// A full table of four: the host and three phones, all three played by one
// player script as fast as their pages let a person (each asks the host for
// the first rank it holds the moment its turn shows), while the host asks
// seat 1 for its first rank on each of its turns. The program's clock is
// never hurried: its pace is what is watched. The pages show the result at
// once; the host's screen must show it a moment later, not replay moves long
// over, and its results card follows. The delays from the pages' result to
// the host's are printed (a loaded machine draws fewer frames a second, so
// they are reported, not judged; the guest's own test counts the ticks).
TEST(DesktopGoFish, WithThreePhonesAskingAtOnceTheHostsScreenKeepsPace) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "go_fish_three_phones_page.mjs");
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(start_with_phones(run, page, *player, "", 3));
    std::optional<std::chrono::system_clock::time_point> result_at;
    for (int asked = 0; asked < 300 && !result_at; ++asked) {
        const std::string name = "ask " + std::to_string(asked + 1);
        const std::optional<Screen> now = run.wait_for_screen(
            name + " or result", [](const Screen &s) { return round_result_shown(s) || host_to_ask(s); });
        ASSERT_TRUE(now.has_value()) << page.log() << run.report();
        if (round_result_shown(*now)) {
            result_at = std::chrono::system_clock::now();
        } else {
            ASSERT_NO_FATAL_FAILURE(host_asks(run, name, -1, 0, &page, false));
        }
    }
    ASSERT_TRUE(result_at.has_value()) << "no result after 300 asks of the host's\n" << page.log();
    ASSERT_TRUE(run.wait_for_screen("results card", results_overlay)) << page.log() << run.report();
    const auto card_at = std::chrono::system_clock::now();

    const std::string over = wait_for_page_line(page, "step over at=", 0, kStepLimit);
    ASSERT_NE(over, "") << page.log();
    const long long pages_at = std::stoll(over.substr(std::string("step over at=").size()));
    const std::string asks = wait_for_page_line(page, "step asks ", 0, kStepLimit);
    std::printf("go fish, four seats: %s; the host's result %lld ms and its results card %lld ms after the pages'\n",
                asks.c_str(), ms_since(pages_at, *result_at), ms_since(pages_at, card_at));
    const std::string round = wait_for_page_line(page, "round {", 0, kStepLimit);
    EXPECT_NE(round.find("\"errors\":[]"), std::string::npos) << round;
    finish_room_with_page(run, page);
}

// Seat `seat`'s row in the host's seat list (the host's own row first, then
// the other playing seats in seat order) dimmed for a phone that is gone:
// the row's face no longer the player card's. Laid out for four seats.
ScreenCheck seat_row_dimmed(int seat, bool dimmed) {
    return [seat, dimmed](const Screen &s) {
        const Rect row = seat_row(seat);
        const DesignPoint face = {row.x + row.w * 0.5, row.y + 6};
        return s.shows(face, palette_rgb(kPaletteBoardBlue), 12) != dimmed;
    };
}

// The results card of a game whose phones have gone: "Play again" waits for
// them.
bool result_with_phones_gone(const Screen &s) {
    return results_overlay(s) || results_overlay_waiting(s);
}

// The host and three phones; the phones' pages are closed for good one by
// one mid-game (go_fish_phones_leave_page.mjs), as phones are at a real
// table. The host asks seat 1 on each of its turns. The game goes on while
// seat 2's phone is gone (its row on the host dimmed and "Offline", the
// other pages marking it too, the turn passing it over), seat 2's page
// reopened takes its seat back and plays, and once seat 1's page is the last
// to go (the host has stopped asking first, so no click of the host's races
// the end) the game ends at once: the host shows the result, and seat 1's
// page, opened again, shows the same result, the most books winning.
TEST(DesktopGoFish, PhonesClosedForGoodTheGameGoesOnAndEndsWithTheHostAlone) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "go_fish_phones_leave_page.mjs");
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(start_with_phones(run, page, *player, "", 3));
    bool seen_gone = false, seen_back = false;
    // The page's sign that the host is to look at its screen (seat 2 gone on
    // every other page, then back) or to stop asking (the last phone is to
    // go). The pages wait to be told (SIGUSR1).
    const auto page_sign = [&] {
        const std::string log = page.log();
        if (!seen_gone) return log.find("step seen offline") != std::string::npos;
        if (!seen_back) return log.find("step back seat=2") != std::string::npos;
        return log.find("step last phone to go") != std::string::npos;
    };
    for (int step = 0; step < 400; ++step) {
        const std::string name = "step " + std::to_string(step + 1);
        const std::optional<Screen> now = run.wait_for_screen(
            name + " host's turn, a page's sign or results",
            [&](const Screen &s) { return result_with_phones_gone(s) || host_to_ask(s) || page_sign(); });
        ASSERT_TRUE(now.has_value()) << page.log() << run.report();
        if (result_with_phones_gone(*now)) break;
        // Seat 2's row (row 2 of the list) as its phone goes and comes back.
        if (page_sign() && seen_back) {
            kill(page.pid(), SIGUSR1);
            break;
        }
        if (page_sign()) {
            const bool back = seen_gone;
            ASSERT_TRUE(run.wait_for_screen(back ? "seat 2 back" : "seat 2 offline", seat_row_dimmed(2, !back)))
                << page.log() << run.report();
            (back ? seen_back : seen_gone) = true;
            kill(page.pid(), SIGUSR1);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(host_asks(run, name, -1, 0, &page, false));
    }
    ASSERT_TRUE(run.wait_for_screen("result with the host alone", result_with_phones_gone))
        << page.log() << run.report();
    EXPECT_TRUE(seen_gone) << page.log();
    EXPECT_TRUE(seen_back) << page.log();
    for (const char *line : {"step passed over asks=3", "step back asked"}) {
        EXPECT_NE(page.log().find(line), std::string::npos) << line << "\n" << page.log();
    }
    // Seat 1's page, opened again, shows the result the books give.
    ASSERT_TRUE(wait_for_log(page, "step gone seat=1", kStepLimit)) << page.log();
    kill(page.pid(), SIGUSR1);
    const std::string round = wait_for_page_line(page, "round {", 0, kStepLimit);
    ASSERT_NE(round, "") << page.log();
    EXPECT_NE(round.find("\"errors\":[]"), std::string::npos) << round;
    const size_t books_at = round.find("\"books\":\"");
    ASSERT_NE(books_at, std::string::npos) << round;
    int books[4] = {-1, -1, -1, -1};
    ASSERT_EQ(
        std::sscanf(round.c_str() + books_at, "\"books\":\"%d,%d,%d,%d,", &books[0], &books[1], &books[2], &books[3]),
        4)
        << round;
    const int most = std::max({books[0], books[1], books[2], books[3]});
    int winners = 0;
    for (int seat = 0; seat < 4; ++seat) winners |= books[seat] == most ? 1 << seat : 0;
    EXPECT_NE(round.find("\"winners\":\"" + std::to_string(winners) + "\""), std::string::npos) << round;
    // Every seat tied is a draw; of several winners among losers each shares.
    const int tied = (winners & 1) + (winners >> 1 & 1) + (winners >> 2 & 1) + (winners >> 3 & 1);
    const char *result = winners == 0b1111    ? "\"result\":\"draw\""
                         : (winners & 2) == 0 ? "\"result\":\"lost\""
                         : tied > 1           ? "\"result\":\"shared\""
                                              : "\"result\":\"won\"";
    EXPECT_NE(round.find(result), std::string::npos) << result << " in " << round;
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
