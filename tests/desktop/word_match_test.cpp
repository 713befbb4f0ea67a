// Word match at the program, end to end. In solo practice the host picks
// word match in the practice catalog and plays its five rounds with real
// clicks through xdotool against the practice bot: the bot's word in rounds
// 1-3 and 5, another in round 4. Each matched reveal lights the shared word
// cyan; round 4's reveal leaves every word dim; the results overlay shows a
// draw. In a hosted room the phone page in headless Chromium
// (word_match_phone_page.mjs) plays seat 1: both take slot r - 1 in round r,
// every reveal is a match that the host's player rows score at once, and
// the page ends on a draw at 5 to 5. The
// practice round's words come from the game's own rules run here with the
// bot's rule (slot (prompt + round) mod 6, once a round). The round clock
// runs in real time, so every screen is waited for, never slept for, and
// checked at layout-fixed points against the palette.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/word_match_screens.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kWordMatchGame = 6;
constexpr int kWordMatchTile = kWordMatchGame - 1;  // on the catalog's first page
constexpr int32_t kPracticeSeed = 794;  // practice's first round
constexpr int kBotSeat = 1;

// The results overlay's badge for a draw, and its figure blocks' pills.
constexpr int32_t kDrawBadge = 6;
constexpr int32_t kFigurePill = 10;

// A player row's score as pixels: the right end of the row's number box
// (240, y, 144, 88), clear of the picked mark's disc (x 280 to 324) and
// of the card's outline.
std::vector<Rgb> score_pixels(const Screen &s, int row) {
    std::vector<Rgb> out;
    const double top = 236 + 104.0 * row;
    for (double y = top + 16; y < top + 72; y += 2) {
        for (double x = 336; x < 382; x += 2) out.push_back(s.at({x, y}));
    }
    return out;
}
bool same_pixels(const std::vector<Rgb> &a, const std::vector<Rgb> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (channel_distance(a[i], b[i]) > 10) return false;
    }
    return true;
}

// The results overlay after a draw: the badge disc in the draw's tone, and
// three figure blocks (the round, the score, the rank) of 260 x 80, 24
// apart, centred on the card's middle (x 1000) at y 476; a fourth would
// start where the cream left of the first shows.
bool draw_results(const Screen &s) {
    if (!results_overlay(s) || !s.shows(kResultsBadge, palette_rgb(kDrawBadge))) return false;
    constexpr double kBlockW = 260, kBlockGap = 24, kMiddleY = 516;
    const double left = 1000 - (3 * kBlockW + 2 * kBlockGap) / 2;
    for (int block = 0; block < 3; ++block) {
        if (!s.shows({left + block * (kBlockW + kBlockGap) + 16, kMiddleY}, palette_rgb(kFigurePill), 10)) return false;
    }
    return s.shows({left - kBlockGap, kMiddleY}, palette_rgb(kPaletteCream), 10);
}

// Word match's pregame card, ready. Its subtitle ("Pick the best word
// before the round locks.") runs through the point the shared check reads
// the top bar at, so the bar is read above the text; the rest is the
// shared check's.
bool word_match_pregame_ready(const Screen &s) {
    return s.shows({1000, 14}, palette_rgb(kPaletteTopBar)) &&
           s.shows({70, 400}, palette_rgb(catalog_card_colour(kWordMatchGame))) &&
           s.shows({1905, 56}, palette_rgb(kPaletteCyan)) && s.shows({1540, 791}, palette_rgb(kPaletteGold));
}

// One round of the practice game as planned here: the bot's slot, the
// host's, and the choice id each took.
struct PracticeRound {
    int bot_slot = 0, host_slot = 0;
    int32_t bot_id = 0, host_id = 0;
};

// The practice game played out on the game's own rules: the bot takes slot
// (prompt + round) mod 6 each round, the host the bot's slot in every round
// but the fourth, where it takes the next one. Ends with the scores, the
// winners and the phase the rules leave.
std::vector<PracticeRound> practice_plan(int32_t *scores, int32_t *winners, int32_t *phase) {
    std::vector<PracticeRound> rounds;
    word_match_reset();
    if (word_match_start(kPracticeSeed, 0b11, 2) != 1) return rounds;
    for (int round = 0; round < kWordRounds && word_match_phase == 1; ++round) {
        PracticeRound r;
        r.bot_slot = (word_match_prompt_id + word_match_round_index) % kWordSlots;
        r.host_slot = round == 3 ? (r.bot_slot + 1) % kWordSlots : r.bot_slot;
        r.bot_id = word_match_choice_id(r.bot_slot);
        r.host_id = word_match_choice_id(r.host_slot);
        if (word_match_submit(kBotSeat, r.bot_slot) != 0 || word_match_submit(0, r.host_slot) != 0) break;
        rounds.push_back(r);
        // The reveal's three seconds, a tick at a time, to the next round
        // or the end.
        for (int tick = 0; tick < 600 && word_match_phase == 2; ++tick) word_match_advance_clock(1, 0);
    }
    scores[0] = word_match_scores[0];
    scores[1] = word_match_scores[1];
    *winners = word_match_winners_mask;
    *phase = word_match_phase;
    word_match_reset();
    return rounds;
}

// Game time a hurried wait runs ahead at a time: a third of the reveal.
constexpr std::chrono::milliseconds kRevealSlice{1000};

// The bot picks on its own clock and each reveal holds for three seconds of
// game time: the waits for the next round, the reveal and the results hurry
// the clock a second at a time, so no reveal or round is passed over.
TEST(DesktopWordMatch, PractiseFiveRoundsAgainstTheBotToADraw) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    int32_t scores[2] = {}, winners = 0, phase = 0;
    const std::vector<PracticeRound> plan = practice_plan(scores, &winners, &phase);
    ASSERT_EQ(plan.size(), 5u) << "the rules refused a pick";
    std::vector<int> bot_slots;
    for (const PracticeRound &r : plan) bot_slots.push_back(r.bot_slot);
    ASSERT_EQ(bot_slots, (std::vector<int>{0, 3, 1, 0, 4}));
    ASSERT_NE(plan[3].host_id % kWordSlots, plan[3].bot_id % kWordSlots) << "round 4 must be no match";
    ASSERT_EQ(phase, 3);
    ASSERT_EQ(scores[0], 4);
    ASSERT_EQ(scores[1], 4);
    ASSERT_EQ(winners, 0b11) << "a draw";

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kWordMatchTile));

    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string round = "round " + std::to_string(i + 1);
        ASSERT_TRUE(run.wait_for_screen_hurried(round + " open", word_round_open, kRevealSlice)) << run.report();
        ASSERT_TRUE(run.click(word_cell_face(plan[i].host_slot))) << round << "\n" << run.report();
        const bool matched = plan[i].host_slot == plan[i].bot_slot;
        ASSERT_TRUE(run.wait_for_screen_hurried(round + (matched ? " matched" : " no match"),
                                                word_reveal_shows(matched ? plan[i].host_slot : -1), kRevealSlice))
            << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("draw", draw_results, kRevealSlice)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "word_match_phone_page.mjs";

// The page plays seat 1 of a hosted room: in round r it takes slot r - 1,
// and so does the host by clicks, so every reveal lights that word and the
// game ends on a draw at 5 to 5. Its screenshots (the last round and the
// end) go beside the run's captures, named phone-page-*.png.
TEST(DesktopWordMatch, ThePhonePageMatchesTheHostToADraw) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    std::string page_steps;
    for (int round = 1; round <= kWordRounds; ++round) {
        page_steps += std::to_string(round) + "-" + std::to_string(round - 1) + ",";
    }
    page_steps += "shoot:last-round,over,shoot:over";

    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, page_steps));
    ASSERT_TRUE(run.click(catalog_tile_centre(kWordMatchTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", word_match_pregame_ready))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();

    for (int round = 1; round <= kWordRounds; ++round) {
        const std::string name = "room round " + std::to_string(round);
        // Hurried only up to the round's opening: once it is open the page's
        // pick must come in on its own, before the round's clock runs out.
        const std::optional<Screen> open = run.wait_for_screen_hurried(name + " open", word_round_open, kRevealSlice);
        ASSERT_TRUE(open) << page.log() << run.report();
        ASSERT_TRUE(run.click(word_cell_face(round - 1))) << name << "\n" << page.log() << run.report();
        const std::optional<Screen> matched = run.wait_for_screen(name + " matched", word_reveal_shows(round - 1));
        ASSERT_TRUE(matched) << page.log() << run.report();
        // Both players' scores went up by the match as soon as the reveal
        // shows it, as on the page (the host's row first, then the page's).
        for (int row = 0; row < 2; ++row) {
            EXPECT_FALSE(same_pixels(score_pixels(*open, row), score_pixels(*matched, row)))
                << name << ": row " << row << "'s score as before the round; see "
                << run.capture_path(name + " matched");
        }
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("room draw", draw_results, kRevealSlice)) << page.log() << run.report();

    // The page took slot r - 1 in round r, each pick the choice id that slot
    // showed it.
    for (int round = 1; round <= kWordRounds; ++round) {
        const std::string picked = wait_for_page_line(page, "step picked ", round - 1, kStepLimit);
        EXPECT_EQ(picked.rfind("step picked " + std::to_string(round) + "-" + std::to_string(round - 1) + " ", 0), 0u)
            << picked << "\n"
            << page.log();
        EXPECT_NE(picked.find(" ok"), std::string::npos) << picked << "\n" << page.log();
    }
    const std::string end = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text :
         {std::string("\"seat\":\"1\""), std::string("\"status\":\"draw\""), std::string("\"phase\":\"3\""),
          std::string("\"scores\":\"5,5,0,0,0,0,0,0\""), std::string("\"result\":\"draw\""),
          std::string("\"errors\":[]")}) {
        EXPECT_NE(end.find(text), std::string::npos) << text << " in " << end << "\n" << page.log();
    }
    finish_room_with_page(run, page);
}

// Two pages play; the second picks in the first round and closes for good.
// The game plays out with the page that stayed, the results card says a
// player disconnected, and "Lobby", "Go to lobby" take the room back to the
// game list, where the host starts another game with the seats still there.
TEST(DesktopWordMatch, APageLeavesForGoodAndTheHostGoesBackToTheGameList) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    std::string stays_steps;
    for (int round = 1; round <= kWordRounds; ++round) {
        stays_steps += std::to_string(round) + "-" + std::to_string(round - 1) + ",";
    }
    stays_steps += "over,shoot:over";
    DesktopRun run;
    ChildProcess stays, goes;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, stays, *player, stays_steps));
    ASSERT_TRUE(goes.start({player->node, player->script, run.join_link(), "1-0,gone", capture_prefix(run, "gone-page")},
                           child_environment({})));
    ASSERT_TRUE(wait_for_log(goes, "step lobby seat=2", kStartLimit)) << goes.log();
    ASSERT_TRUE(run.click(catalog_tile_centre(kWordMatchTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", word_match_pregame_ready)) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();

    // From round 2 the seat that left is not waited for: each round is
    // revealed once the host and the page that stayed have picked. The
    // waits hurry the clock a second of game time at a time, so that no
    // three-second reveal is passed over.
    for (int round = 1; round <= kWordRounds; ++round) {
        const std::string name = "round " + std::to_string(round);
        ASSERT_TRUE(run.wait_for_screen_hurried(name + " open", word_round_open, kRevealSlice))
            << stays.log() << run.report();
        ASSERT_TRUE(run.click(word_cell_face(round - 1))) << name << "\n" << run.report();
        ASSERT_NE(wait_for_page_line(stays, "step picked ", round - 1, kStepLimit), "") << stays.log();
        if (round == 1) {
            ASSERT_NE(wait_for_page_line(goes, "step picked ", 0, kStepLimit), "") << goes.log();
        }
        ASSERT_TRUE(run.wait_for_screen_hurried(name + " matched", word_reveal_shows(round - 1), kRevealSlice))
            << stays.log() << run.report();
        if (round == 1) {
            ASSERT_TRUE(wait_for_log(goes, "step gone", kStepLimit)) << goes.log();
            finish_page(goes);
        }
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("results, a player gone", results_overlay_waiting, kRevealSlice))
        << stays.log() << run.report();
    EXPECT_NE(wait_for_page_line(stays, "round {", 0, kStepLimit), "") << stays.log();

    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("the game list", catalog_screen)) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kWordMatchTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame again", word_match_pregame_ready)) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("another game", word_round_open)) << run.report();
    finish_room_with_page(run, stays);
}

// Game time the host keeps "Leave this game?" open: past the round's 20 s
// pick timer and the 3 s reveal after it.
constexpr std::chrono::milliseconds kPastTheRound{25000};

// The host keeps "Leave this game?" open past the round's clock: nothing
// runs on behind it, and after "Keep playing" the first round is still
// open to the host's pick, which matches the bot's and is revealed.
TEST(DesktopWordMatch, PracticeWaitsBehindTheLeaveDialogAndTheHostStillPicks) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    int32_t scores[2] = {}, winners = 0, phase = 0;
    const std::vector<PracticeRound> plan = practice_plan(scores, &winners, &phase);
    ASSERT_FALSE(plan.empty()) << "the rules refused a pick";
    ASSERT_EQ(plan[0].host_slot, plan[0].bot_slot);

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kWordMatchTile));
    ASSERT_TRUE(run.wait_for_screen("round 1 open", word_round_open)) << run.report();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("paused", leave_game_dialog)) << run.report();
    ASSERT_TRUE(run.run_ahead(kPastTheRound)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("still paused", leave_game_dialog)) << run.report();

    ASSERT_TRUE(run.click(kDialogKeepPlaying)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 1 still open", word_round_open)) << run.report();
    ASSERT_TRUE(run.click(word_cell_face(plan[0].host_slot))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 1 matched", word_reveal_shows(plan[0].host_slot))) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// In a room: the page picks, then the host keeps "Leave this game?" open
// past the round's clock. The page says that the host paused the game with
// its words shut; the round is not revealed behind the dialog, and after
// "Keep playing" the host's pick matches the page's and both score.
TEST(DesktopWordMatch, TheRoomWaitsBehindTheLeaveDialogAndThePageIsTold) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, "1-0,paused,shoot:paused,resumed"));
    ASSERT_TRUE(run.click(catalog_tile_centre(kWordMatchTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", word_match_pregame_ready)) << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();

    const std::optional<Screen> open = run.wait_for_screen("round 1 open", word_round_open);
    ASSERT_TRUE(open) << page.log() << run.report();
    ASSERT_NE(wait_for_page_line(page, "step picked ", 0, kStepLimit), "") << page.log();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("paused", leave_game_dialog)) << page.log() << run.report();
    EXPECT_EQ(wait_for_page_line(page, "step paused ", 0, kStepLimit),
              "step paused open=0 words=The host paused the game. Play goes on when they are back.")
        << page.log();
    ASSERT_TRUE(run.run_ahead(kPastTheRound)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("still paused", leave_game_dialog)) << page.log() << run.report();

    ASSERT_TRUE(run.click(kDialogKeepPlaying)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 1 still open", word_round_open)) << page.log() << run.report();
    ASSERT_NE(wait_for_page_line(page, "step resumed ", 0, kStepLimit), "") << page.log();
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    const std::optional<Screen> matched = run.wait_for_screen("round 1 matched", word_reveal_shows(0));
    ASSERT_TRUE(matched) << page.log() << run.report();
    for (int row = 0; row < 2; ++row) {
        EXPECT_FALSE(same_pixels(score_pixels(*open, row), score_pixels(*matched, row)))
            << "row " << row << "'s score as before the round; see " << run.capture_path("round 1 matched");
    }
    finish_room_with_page(run, page);
}

constexpr const char *kLeavingPlayer = "word_match_leaving_page.mjs";

// The results card: offering a rematch, or waiting with a player gone.
bool card_shown(const Screen &s) {
    return results_overlay(s) || results_overlay_waiting(s);
}

// The host and three pages (seats 1 to 3), everyone taking the first word.
// In round 1 page 2 closes for good and page 3 closes, then the host picks:
// once both have been gone long enough to count gone, page 1's pick, the
// last of the connected players, reveals the round at once. Page 3 opens again in a new tab, takes its seat back and in round 2
// is waited for and reveals it with its pick. In round 3, after the host's
// pick, pages 1 and 3 close for good: the host, left alone, sees the round
// revealed and then the results card, with no fourth round.
TEST(DesktopWordMatch, PagesThatLeaveMidRoundHoldNobodyUpAndTheLastOneLeftEndsTheGame) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kLeavingPlayer);
    const std::vector<std::string> page_steps = {"1-pick@12,2-pick,3-gone", "1-gone", "1-leave,2-pick,3-gone"};
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;
    // With four in the room the games for two are locked; word match is open.
    ASSERT_NO_FATAL_FAILURE(
        start_room_game_with_pages(run, pages, *player, page_steps, kWordMatchTile, kWordMatchGame));
    ChildProcess &first = *pages[0], &gone = *pages[1], &returner = *pages[2];

    // Round 1: two pages close before anyone picks.
    ASSERT_TRUE(run.wait_for_screen("round 1 open", word_round_open)) << logs_of(pages) << run.report();
    ASSERT_TRUE(wait_for_log(gone, "step gone", kStepLimit)) << logs_of(pages);
    ASSERT_NE(wait_for_page_line(returner, "step left 1", 0, kStepLimit), "") << logs_of(pages);
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 1 matched", word_reveal_shows(0))) << logs_of(pages) << run.report();
    EXPECT_EQ(wait_for_page_line(first, "step picked ", 0, kStepLimit), "step picked 1 phase=2 last=1 away=12 offline=23")
        << logs_of(pages);

    // Round 2: the page back in its seat is waited for, and its pick ends
    // the round.
    kill(returner.pid(), SIGUSR1);
    ASSERT_EQ(wait_for_page_line(returner, "step back ", 0, kStepLimit), "step back seat=3") << logs_of(pages);
    ASSERT_TRUE(run.wait_for_screen("round 2 open", word_round_open)) << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 2 matched", word_reveal_shows(0))) << logs_of(pages) << run.report();
    EXPECT_EQ(wait_for_page_line(first, "step picked ", 1, kStepLimit), "step picked 2 phase=1 last=0 away=4 offline=2")
        << logs_of(pages);
    EXPECT_EQ(wait_for_page_line(returner, "step picked ", 0, kStepLimit), "step picked 2 phase=2 last=1 away=4 offline=2")
        << logs_of(pages);

    // Round 3: the last two pages close after the host's pick. The round is
    // revealed with the host's word alone, and what follows it is the end,
    // not a fourth round.
    ASSERT_TRUE(run.wait_for_screen("round 3 open", word_round_open)) << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    ASSERT_TRUE(wait_for_log(first, "step gone", kStepLimit)) << logs_of(pages);
    ASSERT_TRUE(wait_for_log(returner, "step gone", kStepLimit)) << logs_of(pages);
    ASSERT_TRUE(run.wait_for_screen("round 3 revealed, alone", word_reveal_shows(-1))) << logs_of(pages)
                                                                                        << run.report();
    const std::optional<Screen> after =
        run.wait_for_screen("after round 3", [](const Screen &s) { return card_shown(s) || word_round_open(s); });
    ASSERT_TRUE(after) << logs_of(pages) << run.report();
    EXPECT_TRUE(card_shown(*after)) << "a fourth round opened; see " << run.capture_path("after round 3");
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The host and two pages. In round 1 the host and page 1 pick and page 2
// closes: from that moment, while the room holds its seat for it, page 1
// marks seat 2 "Reconnecting" and says the round waits for that phone, as
// the host's card for it does; once its grace has run out both mark it
// "Offline" and the round is revealed without it.
TEST(DesktopWordMatch, APhoneThatDropsIsMarkedReconnectingOnTheHostAndThePage) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kLeavingPlayer);
    const std::vector<std::string> page_steps = {"1-pick,1-waiting@4", "1-gone"};
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;
    ASSERT_NO_FATAL_FAILURE(
        start_room_game_with_pages(run, pages, *player, page_steps, kWordMatchTile, kWordMatchGame));
    ChildProcess &first = *pages[0], &gone = *pages[1];

    ASSERT_TRUE(run.wait_for_screen("round 1 open", word_round_open)) << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    ASSERT_TRUE(wait_for_log(gone, "step gone", kStepLimit)) << logs_of(pages);
    EXPECT_EQ(wait_for_page_line(first, "step waiting ", 0, kStepLimit),
              "step waiting hint=Locked in. Waiting for Gold to reconnect. marks=0:picked,1:picked,2:Reconnecting")
        << logs_of(pages);
    // The host's screen at the same moment, beside the page's screenshots:
    // the round is still open for seat 2's phone.
    ASSERT_TRUE(run.wait_for_screen("seat 2 reconnecting", [](const Screen &) { return true; }))
        << logs_of(pages) << run.report();

    ASSERT_TRUE(run.wait_for_screen("round 1 revealed", word_reveal_shows(0))) << logs_of(pages) << run.report();
    EXPECT_EQ(wait_for_page_line(first, "step waited ", 0, kStepLimit), "step waited marks=0:,1:,2:Offline")
        << logs_of(pages);
    ASSERT_TRUE(run.wait_for_screen("seat 2 offline", word_reveal_shows(0))) << logs_of(pages) << run.report();
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
