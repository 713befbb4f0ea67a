// Caption party at the program, end to end. In solo practice the host picks
// caption party in the practice catalog and plays its three rounds with
// real clicks through xdotool against the practice bot: the host submits its
// first hand card each round, the bot its card at position prompt mod 4;
// in the vote the host's own caption shows dimmed and the host clicks the
// other, the bot votes the host's; each round both captions win with a vote
// each, and the results overlay shows a draw. The practice rounds come from
// the game's own rules run here with the bot's rule. The choose and vote
// clocks run in real time (every seat acting moves a round on early), so
// every screen is waited for, never slept for, and checked at layout points
// from the game's own layout functions against the palette. In a room, pages
// play seats, rematch, and close mid-round for good or to come back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "support/caption_party_screens.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kCaptionGame = 8;
constexpr int kCaptionTile = kCaptionGame - 1;  // on the catalog's first page
constexpr int32_t kPracticeSeed = 794;          // practice's first round
constexpr int kHostSeat = 0;
constexpr int kBotSeat = 1;
constexpr int kHostCard = 0;  // the host always submits its first hand card

// The results overlay's badge for a draw.
constexpr int32_t kDrawBadge = 6;

// The vote of two captions: the host's own dimmed, the other open to its vote.
ScreenCheck voting_shows(int own_entry) {
    return [own_entry](const Screen &s) {
        if (!prompt_card_up(s)) return false;
        for (int e = 0; e < 2; ++e) {
            if (!card_shows(s, e, 2, e == own_entry ? kToneDimmed : kToneOpen)) return false;
        }
        return true;
    };
}

// A round's results with both captions winning: both cards gold.
bool both_win(const Screen &s) {
    return prompt_card_up(s) && card_shows(s, 0, 2, kToneChosen) && card_shows(s, 1, 2, kToneChosen);
}

// The party over, the card not yet up: the status card at the top of the
// right panel turns cream.
bool party_over(const Screen &s) {
    return prompt_card_up(s) && !results_overlay(s) && s.shows({1760, 420}, palette_rgb(kPaletteCream));
}

// The new match's first round on the host's screen, open to the host's
// caption: the prompt up, the host's four hand cards open to pick (whose
// faces lie in the gaps between the last match's eight captions), and the
// gold status card that asks for the caption, where the finished party's was
// cream.
bool new_round_with_the_hosts_cards(const Screen &s) {
    return caption_round_open(s) && s.shows({1760, 420}, palette_rgb(kPaletteGold));
}

// The results card has left the screen: its cream no longer lies between
// the card grid's two columns.
bool results_card_gone(const Screen &s) {
    return !s.shows({1000, 570}, palette_rgb(kPaletteCream));
}

bool draw_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kDrawBadge));
}

// A vote of two captions in a room, whichever is the host's: one dimmed,
// the other open. Leaves the open one in `open_entry`.
ScreenCheck any_voting(int *open_entry) {
    return [open_entry](const Screen &s) {
        for (int own = 0; own < 2; ++own) {
            if (voting_shows(own)(s)) {
                *open_entry = 1 - own;
                return true;
            }
        }
        return false;
    };
}

// One round of the practice game as planned here.
struct PracticeRound {
    int bot_position = 0;
    int own_entry = -1;             // the host's caption among the entries
    int32_t winning_entries = 0;    // mask
    int32_t winning_authors = 0;    // mask
};

// The practice game played out on the game's own rules: the bot submits
// position prompt mod 4, the host position 0; each votes the caption that is
// not its own. Ends with the scores, the winners and the phase left.
std::vector<PracticeRound> practice_plan(int32_t *scores, int32_t *winners, int32_t *phase) {
    std::vector<PracticeRound> rounds;
    caption_party_reset();
    if (caption_party_start(kPracticeSeed, 0b11, 2) != 1) return rounds;
    for (int round = 0; round < kCaptionRounds && caption_party_phase == kCaptionChoosing; ++round) {
        PracticeRound r;
        r.bot_position = ((caption_party_prompt_id % kCaptionHandCards) + kCaptionHandCards) % kCaptionHandCards;
        if (caption_party_submit(kBotSeat, r.bot_position) != 0 || caption_party_submit(kHostSeat, kHostCard) != 0) {
            break;
        }
        if (caption_party_phase != kCaptionVoting || caption_party_entry_count != 2) break;
        for (int e = 0; e < 2; ++e) {
            if (caption_party_entry_author[e] == kHostSeat) r.own_entry = e;
        }
        if (r.own_entry < 0) break;
        if (caption_party_vote(kBotSeat, r.own_entry) != 0 || caption_party_vote(kHostSeat, 1 - r.own_entry) != 0) {
            break;
        }
        r.winning_entries = caption_party_round_winning_entry_mask;
        r.winning_authors = caption_party_round_winning_author_mask;
        rounds.push_back(r);
        // The results' seconds, a tick at a time, to the next round or the end.
        for (int tick = 0; tick < 2000 && caption_party_phase == kCaptionResults; ++tick) {
            caption_party_advance_clock(1, 0);
        }
    }
    scores[0] = caption_party_scores[0];
    scores[1] = caption_party_scores[1];
    *winners = caption_party_winners_mask;
    *phase = caption_party_phase;
    caption_party_reset();
    return rounds;
}

// Game time a hurried wait runs ahead at a time. Only the waits for a round
// to open (through the last round's reveal) and for the results card (after
// the final position was seen) are hurried: each waits for a screen that
// then stays until someone acts.
constexpr std::chrono::milliseconds kPhaseSlice{1000};

TEST(DesktopCaptionParty, PractiseThreeRoundsAgainstTheBotToADraw) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    int32_t scores[2] = {}, winners = 0, phase = 0;
    const std::vector<PracticeRound> plan = practice_plan(scores, &winners, &phase);
    ASSERT_EQ(plan.size(), 3u) << "the rules refused a card or a vote";
    std::vector<int> bot_positions, own_entries;
    for (const PracticeRound &r : plan) {
        bot_positions.push_back(r.bot_position);
        own_entries.push_back(r.own_entry);
        EXPECT_EQ(r.winning_entries, 0b11) << "both captions win";
        EXPECT_EQ(r.winning_authors, 0b11);
    }
    ASSERT_EQ(bot_positions, (std::vector<int>{2, 1, 0}));
    ASSERT_EQ(own_entries, (std::vector<int>{1, 0, 1}));
    ASSERT_EQ(phase, kCaptionFinished);
    ASSERT_EQ(scores[0], 3);
    ASSERT_EQ(scores[1], 3);
    ASSERT_EQ(winners, 0b11) << "a draw";

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kCaptionTile));

    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string round = "round " + std::to_string(i + 1);
        ASSERT_TRUE(run.wait_for_screen_hurried(round + " open", caption_round_open, kPhaseSlice)) << run.report();
        ASSERT_TRUE(run.click(card_face(kHostCard, kCaptionHandCards))) << round << "\n" << run.report();
        // The bot has played its card within the round's clock, so the host's
        // card opens the vote at once.
        ASSERT_TRUE(run.wait_for_screen(round + " vote", voting_shows(plan[i].own_entry))) << run.report();
        ASSERT_TRUE(run.click(card_face(1 - plan[i].own_entry, 2))) << round << "\n" << run.report();
        ASSERT_TRUE(run.wait_for_screen(round + " both win", both_win)) << run.report();
    }
    // The final position stands on its own before the card: "Party's over"
    // on the cream status card, each winner's row marked "Top score" (its
    // capture shows them).
    ASSERT_TRUE(run.wait_for_screen("final position", party_over)) << run.report();
    ASSERT_TRUE(run.wait_for_screen_hurried("draw", draw_results, kPhaseSlice)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "caption_party_phone_page.mjs";

// The page plays seat 1 of a hosted room: each round it submits its first
// hand card and votes the caption that is not its own, and so does the host
// by clicks, so both captions win every round and the game ends on a draw
// at 3 to 3. Its screenshots (the last round and the end) go beside the
// run's captures, named phone-page-*.png.
TEST(DesktopCaptionParty, ThePhonePageVotesTheHostToADraw) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    std::string page_steps;
    for (int round = 1; round <= kCaptionRounds; ++round) {
        page_steps += std::to_string(round) + "-" + std::to_string(kHostCard) + ",";
    }
    page_steps += "shoot:last-round,over,shoot:over";

    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, page_steps));
    ASSERT_TRUE(run.click(catalog_tile_centre(kCaptionTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kCaptionGame))))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();

    for (int round = 1; round <= kCaptionRounds; ++round) {
        const std::string name = "room round " + std::to_string(round);
        ASSERT_TRUE(run.wait_for_screen_hurried(name + " open", caption_round_open, kPhaseSlice)) << page.log() << run.report();
        ASSERT_TRUE(run.click(card_face(kHostCard, kCaptionHandCards))) << name << "\n" << page.log() << run.report();
        int open_entry = -1;
        ASSERT_TRUE(run.wait_for_screen(name + " vote", any_voting(&open_entry))) << page.log() << run.report();
        ASSERT_TRUE(run.click(card_face(open_entry, 2))) << name << "\n" << page.log() << run.report();
        ASSERT_TRUE(run.wait_for_screen(name + " both win", both_win)) << page.log() << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("room draw", draw_results, kPhaseSlice)) << page.log() << run.report();

    // The page played its first card and voted the other caption, its own
    // caption's button disabled, in every round.
    for (int round = 1; round <= kCaptionRounds; ++round) {
        const std::string played = wait_for_page_line(page, "step played ", round - 1, kStepLimit);
        EXPECT_EQ(played.rfind("step played " + std::to_string(round) + "-0 ", 0), 0u) << played << "\n" << page.log();
        EXPECT_NE(played.find(" ok"), std::string::npos) << played << "\n" << page.log();
        const std::string voted = wait_for_page_line(page, "step voted ", round - 1, kStepLimit);
        EXPECT_EQ(voted.rfind("step voted " + std::to_string(round) + " ", 0), 0u) << voted << "\n" << page.log();
        EXPECT_NE(voted.find(" ok"), std::string::npos) << voted << "\n" << page.log();
    }
    const std::string end = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text :
         {std::string("\"seat\":\"1\""), std::string("\"status\":\"draw\""), std::string("\"phase\":\"4\""),
          std::string("\"scores\":\"3,3,0,0,0,0,0,0\""), std::string("\"result\":\"draw\""),
          std::string("\"errors\":[]")}) {
        EXPECT_NE(end.find(text), std::string::npos) << text << " in " << end << "\n" << page.log();
    }
    finish_room_with_page(run, page);
}

// Seven pages, each in a Chromium of its own, fill the room with the host.
// The first match runs on its clocks (the pages and the host let every
// deadline pass, hurried here), then the host asks for a rematch and the
// seven pages accept it. The first capture of the host's screen without the
// results card is the new match with the host's four cards to pick, and so
// is every capture after it while the pages' captions come in, one after
// another, until seven of eight are in.
TEST(DesktopCaptionParty, SevenPagesRematchAndTheHostSeesTheNewMatchWithItsCardsFromItsFirstFrame) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    constexpr int kPhones = 7;
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    std::vector<std::unique_ptr<ChildProcess>> pages;
    auto logs = [&pages] {
        std::string out;
        for (size_t i = 0; i < pages.size(); ++i) out += "page " + std::to_string(i + 1) + ":\n" + pages[i]->log();
        return out;
    };
    for (int n = 1; n <= kPhones; ++n) {
        pages.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(start_page(run, *pages.back(), *player, "rematch,card:1-0", "page-" + std::to_string(n)));
    }
    for (auto &page : pages) ASSERT_NE(wait_for_page_line(*page, "step lobby ", 0, kStartLimit), "") << logs();

    auto tile_open = [](const Screen &s) {
        return has_top_bar(s) && s.shows(catalog_tile_point(kCaptionTile, shell::catalog_tile_w() / 2,
                                                            shell::catalog_tile_h() - 14),
                                          palette_rgb(kPaletteCream));
    };
    ASSERT_TRUE(run.wait_for_screen("catalog of eight", tile_open)) << logs() << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kCaptionTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kCaptionGame))))
        << logs() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << logs() << run.report();
    for (auto &page : pages) ASSERT_NE(wait_for_page_line(*page, "step playing", 0, kStepLimit), "") << logs();

    // Nobody acts: every deadline passes, a round's 38 s each, hurried.
    ASSERT_TRUE(run.wait_for_screen_hurried("results of the first match", results_overlay, kPhaseSlice))
        << logs() << run.report();
    ASSERT_TRUE(run.click({824, 670})) << run.report();  // "Play again"

    // The seven acceptances start the rematch: the first screen without the
    // card is its first round with the host's cards.
    std::optional<Screen> first = run.wait_for_screen("rematch first frame", results_card_gone);
    ASSERT_TRUE(first) << logs() << run.report();
    EXPECT_TRUE(new_round_with_the_hosts_cards(*first)) << "see rematch first frame.png\n" << run.report();
    for (auto &page : pages) {
        EXPECT_EQ(wait_for_page_line(*page, "step rematch ", 0, kStepLimit).rfind("step rematch round=1 phase=1", 0),
                  0u)
            << logs();
    }
    // The pages' captions come in one after another while the host has not
    // picked: each capture meanwhile shows the host's cards to pick.
    auto carded = [&pages] {
        size_t n = 0;
        for (auto &page : pages) n += page->log().find("step carded 1-0") != std::string::npos ? 1 : 0;
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
    int captures = 0;
    for (; carded() < pages.size(); ++captures) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << logs();
        std::optional<Screen> screen = run.capture();
        ASSERT_TRUE(screen) << run.report();
        ASSERT_TRUE(new_round_with_the_hosts_cards(*screen)) << "capture " << captures << "\n" << run.report();
    }
    EXPECT_TRUE(run.wait_for_screen("captions in 7 of 8", new_round_with_the_hosts_cards)) << run.report();
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kLeavingPlayer = "caption_party_leaving_page.mjs";
constexpr int kLeavingPages = 3;
// Up to four captions share the hand's grid of two rows.
constexpr int kGridCells = 4;

// The host's vote with one caption open to it: its own dimmed, and the other
// places of the grid empty (nobody's caption there, or one out of the vote).
// Leaves the open one in `open_entry`.
ScreenCheck host_vote_with_one_open(int *open_entry) {
    return [open_entry](const Screen &s) {
        if (!prompt_card_up(s)) return false;
        int open = -1, opens = 0, dimmed = 0;
        for (int e = 0; e < kGridCells; ++e) {
            if (card_shows(s, e, kGridCells, kToneOpen)) open = e, ++opens;
            if (card_shows(s, e, kGridCells, kToneDimmed)) ++dimmed;
        }
        if (opens != 1 || dimmed != 1) return false;
        *open_entry = open;
        return true;
    };
}

bool game_over_card(const Screen &s) {
    return results_overlay(s) || results_overlay_waiting(s);
}

// The host and three pages (seats 1 to 3). Seat 3 closes as round 1 opens
// and comes back in a new tab in round 2; seat 2 puts its caption in once
// seat 3 counts gone (ten seconds after it closed) and closes for good as
// the vote opens; seat 1 plays round 1, then puts its
// caption in in round 2 and closes for good. The host clicks its first card
// and the one caption open to its vote each round, after the page that
// leaves has gone. Every phase ends at the last connected player's card or
// vote, the captions of the pages gone are not in the vote, the page back
// plays rounds 2 and 3 and sees the end, and the host sees the results card.
TEST(DesktopCaptionParty, PagesThatCloseMidRoundHoldNobodyUpAndAReopenedPagePlaysOn) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kLeavingPlayer);
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;
    ASSERT_NO_FATAL_FAILURE(start_room_game_with_pages(run, pages, *player, kLeavingPages, "over,shoot:over",
                                                       kCaptionTile, kCaptionGame));
    ChildProcess &seat1 = *pages[0], &seat2 = *pages[1], &seat3 = *pages[2];

    // The host's card, then (once `gone_first` has left, when given) its vote.
    auto host_round = [&](int round, ChildProcess *leaving, const std::string &gone_line) {
        const std::string name = "round " + std::to_string(round);
        ASSERT_TRUE(run.wait_for_screen_hurried(name + " open", caption_round_open, kPhaseSlice))
            << logs_of(pages) << run.report();
        if (round == 2) {
            // Seat 3 comes back: it plays this round.
            kill(seat3.pid(), SIGUSR1);
            ASSERT_NE(wait_for_page_line(seat3, "step back ", 0, kStepLimit), "") << logs_of(pages) << run.report();
        }
        if (leaving != nullptr) {
            ASSERT_NE(wait_for_page_line(*leaving, gone_line, 0, kStepLimit), "") << logs_of(pages) << run.report();
        }
        ASSERT_TRUE(run.click(card_face(kHostCard, kCaptionHandCards))) << name << "\n" << run.report();
        if (round == 1) {
            ASSERT_NE(wait_for_page_line(seat2, "step left-voting 1", 0, kStepLimit), "")
                << logs_of(pages) << run.report();
        }
        int open_entry = -1;
        ASSERT_TRUE(run.wait_for_screen(name + " vote", host_vote_with_one_open(&open_entry)))
            << logs_of(pages) << run.report();
        ASSERT_TRUE(run.click(card_face(open_entry, kGridCells))) << name << "\n" << run.report();
    };
    ASSERT_NO_FATAL_FAILURE(host_round(1, &seat3, "step left 1"));
    ASSERT_NO_FATAL_FAILURE(host_round(2, &seat1, "step left-captioning 2"));
    ASSERT_NO_FATAL_FAILURE(host_round(3, nullptr, ""));
    ASSERT_TRUE(run.wait_for_screen_hurried("game over", game_over_card, kPhaseSlice))
        << logs_of(pages) << run.report();

    // Whoever acted with every other connected player in moved the round on
    // at once: no phase waited for a page that had gone.
    int lasts = 0;
    for (const auto &page : pages) {
        for (const std::string prefix : {"step carded ", "step voted "}) {
            for (const std::string &line : lines_of(page->log(), prefix)) {
                if (line.find(" last=1") == std::string::npos) continue;
                ++lasts;
                EXPECT_EQ(line.find(" phase=1 "), std::string::npos) << line;
                if (prefix == std::string("step voted ")) {
                    EXPECT_EQ(line.find(" phase=2 "), std::string::npos) << line;
                }
            }
        }
    }
    // Seat 2's card in round 1, seat 1's vote in round 1, and seat 3's card
    // and vote in rounds 2 and 3.
    EXPECT_EQ(lasts, 6) << logs_of(pages);
    EXPECT_EQ(lines_of(seat3.log(), "step carded ").size(), 2u) << logs_of(pages);
    const std::string end = wait_for_page_line(seat3, "round {", 0, kStepLimit);
    EXPECT_NE(end.find("\"phase\":\"4\""), std::string::npos) << end << "\n" << logs_of(pages);
    EXPECT_NE(end.find("\"away\":\"6\""), std::string::npos) << end << "\n" << logs_of(pages);
    EXPECT_NE(end.find("\"errors\":[]"), std::string::npos) << end << "\n" << logs_of(pages);
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
