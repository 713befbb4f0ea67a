// Sketch guess at the program, end to end. In solo practice (seed 794) the
// host draws first: under "Draw a" and the word it draws Fish's template
// with real presses and moves through xdotool, the bot guesses in the last
// five seconds and is right; in round 2 the bot draws Bicycle from its
// template, its discs appear at the template's cells, the host taps
// "Bicycle" and its row turns cyan; 3 to 3 ends in a draw. A blank first
// round and the bicycle guessed give the host a win (2 to 1), the fish and
// a wrong word a loss (1 to 2). The rounds come from the game's own rules
// and bot run here first. In a hosted room the
// phone page plays seat 1 in headless Chromium: each side draws in its
// round and the other side shows the strokes, and the page sees the word
// only once the round is revealed. With three pages that leave, one the
// artist mid-round, one a guesser for good, one reopened, the game goes on
// without them and ends, and the reopened page draws in its turn. Pages that
// reload, one mid-vote in a caption party and one mid-drawing here, come back
// to their seats and games. The round clocks run in real time, so
// every screen is waited for, never slept for, and checked at layout points
// from the game's own layout functions against the palette.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/practice_sketch_templates.h"
#include "support/caption_party_screens.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace party_games;

constexpr int kSketchGame = 7;
constexpr int kSketchTile = kSketchGame - 1;  // on the catalog's first page
constexpr int32_t kPracticeSeed = 794;        // practice's first round
constexpr int kHostSeat = 0;
constexpr int kBotSeat = 1;
constexpr int32_t kAnimals = 0, kThings = 1;
constexpr int32_t kFish = 2, kBicycle = 5;

// Word row styles as the screen draws them (button types): selected (gold,
// the host artist's own word), open (cream), right (cyan), disabled (deep blue).
constexpr int32_t kStyleSelected = 0;
constexpr int32_t kStyleOpen = 1;
constexpr int32_t kStyleRight = 2;
constexpr int32_t kStyleDisabled = 5;
// The results overlay's badge for a draw.
constexpr int32_t kDrawBadge = 6;

struct Cell {
    int32_t cell, start;
};

std::vector<Cell> template_of(int32_t group, int32_t choice) {
    const shell::TemplatePoint *points = nullptr;
    int32_t count = shell::practice_sketch_template(group, choice, &points);
    std::vector<Cell> cells;
    for (int32_t k = 0; k < count; ++k) cells.push_back({points[k].x + kSketchColumns * points[k].y, points[k].start});
    return cells;
}

DesignPoint cell_centre(int32_t cell) {
    return {sketch_cell_centre_x(cell), sketch_cell_centre_y(cell)};
}

// A point on a word row's face, left of its centred text, at mid height.
DesignPoint row_face(int n) {
    sketch_layout_choice_row(n);
    return {ui_rect_x_get() + 20, ui_rect_y_get() + ui_rect_h_get() * 0.5};
}
bool row_shows(const Screen &s, int n, int32_t style) {
    return s.shows(row_face(n), palette_rgb(ui_button_face_colour(style)), 10);
}

// The header strip's right end: the gold word pill ("Draw a", "It was") or
// a dark badge ("Watch and guess").
constexpr DesignPoint kHeaderEnd = {1060, 172};
bool word_pill(const Screen &s) {
    return s.shows(kHeaderEnd, palette_rgb(kPaletteGold), 10);
}
bool watch_badge(const Screen &s) {
    return s.shows(kHeaderEnd, palette_rgb(0), 10);
}

bool discs_at(const Screen &s, const std::vector<int32_t> &cells) {
    for (int32_t cell : cells) {
        if (!s.shows(cell_centre(cell), palette_rgb(0), 10)) return false;
    }
    return true;
}
std::vector<int32_t> cells_of(const std::vector<Cell> &points) {
    std::vector<int32_t> cells;
    for (const Cell &p : points) cells.push_back(p.cell);
    return cells;
}

// The host artist's ink meter right of the word pill, a deep panel pill.
constexpr DesignPoint kInkMeter = {1116, 172};

// The host draws: the word pill and the ink meter up, its own word's row
// lit gold and the other five out of its reach.
bool host_draws(const Screen &s) {
    if (!word_pill(s) || !s.shows(kInkMeter, palette_rgb(kPaletteDeepPanel), 10)) return false;
    int lit = 0;
    for (int n = 0; n < kSketchChoices; ++n) {
        if (row_shows(s, n, kStyleSelected)) {
            ++lit;
        } else if (!row_shows(s, n, kStyleDisabled)) {
            return false;
        }
    }
    return lit == 1;
}
// The host guesses: the badge up and the six words open.
bool host_watches(const Screen &s) {
    if (!watch_badge(s)) return false;
    for (int n = 0; n < kSketchChoices; ++n) {
        if (!row_shows(s, n, kStyleOpen)) return false;
    }
    return true;
}
// Some word's row is cyan: the round is revealed and the word shown.
bool revealed(const Screen &s) {
    for (int n = 0; n < kSketchChoices; ++n) {
        if (row_shows(s, n, kStyleRight)) return true;
    }
    return false;
}

// Draws the points with the mouse: a press at each stroke start, a move to
// each further point while held, a release at each stroke's end; each
// position held until the program has drawn a few frames, so its tick sees
// every cell.
bool draw_points(DesktopRun &run, const std::vector<Cell> &points) {
    for (size_t k = 0; k < points.size(); ++k) {
        if (points[k].start != 0 && k > 0 && !(run.pointer_up() && run.settle())) return false;
        if (!run.pointer_to(cell_centre(points[k].cell)) || !run.settle()) return false;
        if (points[k].start != 0 && !(run.pointer_down() && run.settle())) return false;
    }
    return run.pointer_up() && run.settle();
}

// The practice game played out on the game's own rules and bot: in round 1
// the host draws Fish (or nothing), the bot guessing it from every prefix of
// two points or more (however far the host has got when the bot's five
// seconds come), and nothing at all from a blank board; the bot draws
// Bicycle in round 2 and the host taps a word.
struct Plan {
    int32_t first_artist = -1, first_group = -1, first_word = -1;
    int32_t second_artist = -1, second_group = -1, second_word = -1;
    std::vector<int32_t> bot_guesses;  // for each prefix of the fish
    int32_t scores[2] = {}, winners = 0, phase = 0;
};

// How the host plays a practice game: whether it draws the fish in round 1,
// the word it taps in round 2; and the results badge that follows.
struct HostPlay {
    const char *name;
    bool draws_fish;
    int32_t guess;
    int32_t badge;
};

// The clock through the round: the drawing's seconds when nobody guessed,
// then the reveal's.
void run_clock_until_round_ends(void) {
    for (int tick = 0; tick < 4000 && sketch_guess_phase == 1; ++tick) sketch_guess_advance_clock(1, 0);
    for (int tick = 0; tick < 4000 && sketch_guess_phase == 2; ++tick) sketch_guess_advance_clock(1, 0);
}

Plan practice_plan(const HostPlay &host) {
    Plan plan;
    sketch_guess_reset();
    if (sketch_guess_start(kPracticeSeed, 0b11, 2) != 1) return plan;
    plan.first_artist = sketch_guess_artist_seat, plan.first_group = sketch_guess_group;
    plan.first_word = sketch_guess_correct_choice;
    std::vector<Cell> fish = template_of(kAnimals, kFish);
    for (size_t k = 0; host.draws_fish && k < fish.size(); ++k) {
        sketch_guess_apply_point(kHostSeat, fish[k].cell, fish[k].start);
        if (k >= 1) plan.bot_guesses.push_back(shell::practice_sketch_bot_guess());
    }
    if (!plan.bot_guesses.empty()) sketch_guess_submit(kBotSeat, plan.bot_guesses.back());
    run_clock_until_round_ends();
    plan.second_artist = sketch_guess_artist_seat, plan.second_group = sketch_guess_group;
    plan.second_word = sketch_guess_correct_choice;
    sketch_guess_submit(kHostSeat, host.guess);
    run_clock_until_round_ends();
    plan.scores[0] = sketch_guess_scores[0], plan.scores[1] = sketch_guess_scores[1];
    plan.winners = sketch_guess_winners_mask, plan.phase = sketch_guess_phase;
    sketch_guess_reset();
    return plan;
}

// Game time a hurried wait runs ahead at a time: a third of the reveal.
constexpr std::chrono::milliseconds kRevealSlice{1000};

// Plays the practice game as `host` says with real presses and clicks, to
// the results card with the host's badge; the card's capture is named
// after the play. The waits for the round clock (the bot's guess in the
// last seconds, a blank round's end, each reveal) hurry it.
void play_practice(const HostPlay &host) {
    const std::vector<Cell> fish = template_of(kAnimals, kFish);
    const std::vector<Cell> bicycle = template_of(kThings, kBicycle);

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kSketchTile));

    // Round 1: the host draws the fish under "Draw a" (or leaves the board
    // blank); the bot's guess, or the clock, reveals the round (the fish's
    // row cyan) with the drawing still up.
    ASSERT_TRUE(run.wait_for_screen("round 1, the host draws", host_draws)) << run.report();
    if (host.draws_fish) {
        ASSERT_TRUE(draw_points(run, fish)) << run.report();
    }
    const std::vector<int32_t> fish_cells = host.draws_fish ? cells_of(fish) : std::vector<int32_t>{};
    ASSERT_TRUE(run.wait_for_screen_hurried("round 1 revealed", [&](const Screen &s) {
        return row_shows(s, kFish, kStyleRight) && discs_at(s, fish_cells);
    }, kRevealSlice)) << run.report();

    // Round 2: the bot draws the bicycle; the host taps its word.
    ASSERT_TRUE(run.wait_for_screen_hurried("round 2, the host watches", host_watches, kRevealSlice)) << run.report();
    const std::vector<int32_t> bicycle_cells = cells_of(bicycle);
    ASSERT_TRUE(run.wait_for_screen_hurried("round 2, the bicycle drawn",
                                            [&](const Screen &s) { return discs_at(s, bicycle_cells); }, kRevealSlice))
        << run.report();
    ASSERT_TRUE(run.click(row_face(host.guess))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("round 2 revealed", [](const Screen &s) {
        return row_shows(s, kBicycle, kStyleRight);
    })) << run.report();
    ASSERT_TRUE(run.wait_for_screen_hurried(std::string(host.name) + " results", [&](const Screen &s) {
        return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(host.badge));
    }, kRevealSlice)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

TEST(DesktopSketchGuess, PractiseDrawingFishThenGuessingBicycleToADraw) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    const HostPlay host = {"draw", true, kBicycle, kDrawBadge};
    const Plan plan = practice_plan(host);
    ASSERT_EQ(plan.first_artist, kHostSeat);
    ASSERT_EQ(plan.first_group, kAnimals);
    ASSERT_EQ(plan.first_word, kFish);
    for (size_t k = 0; k < plan.bot_guesses.size(); ++k) {
        ASSERT_EQ(plan.bot_guesses[k], kFish) << "the bot's guess from the fish's first " << k + 2 << " points";
    }
    ASSERT_EQ(plan.second_artist, kBotSeat);
    ASSERT_EQ(plan.second_group, kThings);
    ASSERT_EQ(plan.second_word, kBicycle);
    ASSERT_EQ(plan.phase, 3);
    ASSERT_EQ(plan.scores[0], 3);
    ASSERT_EQ(plan.scores[1], 3);
    ASSERT_EQ(plan.winners, 0b11) << "a draw";
    ASSERT_NO_FATAL_FAILURE(play_practice(host));
}

// The host's own win and loss against the bot, each its own run (and
// captures): a blank first round that nobody scores and the bicycle guessed
// (2 to 1), or the fish that the bot guesses and a wrong word for the
// bicycle (1 to 2). The results card names the winner; its badge is the
// host's own.
struct OwnResult {
    HostPlay host;
    int32_t scores[2], winners;
};

void practise_own_result(const OwnResult &c) {
    const Plan plan = practice_plan(c.host);
    ASSERT_EQ(plan.phase, 3);
    ASSERT_EQ(plan.scores[0], c.scores[0]);
    ASSERT_EQ(plan.scores[1], c.scores[1]);
    ASSERT_EQ(plan.winners, c.winners);
    ASSERT_NO_FATAL_FAILURE(play_practice(c.host));
}

TEST(DesktopSketchGuess, PractiseAWinAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    practise_own_result({{"win", false, kBicycle, kPaletteGold}, {2, 1}, 0b01});
}

TEST(DesktopSketchGuess, PractiseALossAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    practise_own_result({{"loss", true, kFish, kPaletteCyan}, {1, 2}, 0b10});
}

constexpr const char *kPagePlayer = "sketch_guess_phone_page.mjs";

// The host's stroke in a room: a square's three sides, then a dot.
const std::vector<Cell> kHostStroke = {{20 + 32 * 14, 1}, {25 + 32 * 14, 0}, {25 + 32 * 19, 0},
                                       {20 + 32 * 19, 0}, {22 + 32 * 16, 1}};
// The page's stroke (DRAWN in sketch_guess_pages.mjs).
const std::vector<int32_t> kPageCells = {5 + 32 * 5, 9 + 32 * 5, 9 + 32 * 9, 5 + 32 * 9};

std::string packed(const std::vector<Cell> &points) {
    std::string out;
    for (const Cell &p : points) out += (out.empty() ? "" : ",") + std::to_string(p.cell + (p.start ? 1024 : 0));
    return out;
}

// Two rounds in a hosted room against the page at seat 1: whoever draws,
// the other side shows the strokes; a guesser's page sees the word only at
// the reveal. The seed is the room's own, so each round's artist is read
// from the screen.
TEST(DesktopSketchGuess, ThePhonePageAndTheHostDrawInTurn) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    const std::string points = std::to_string(kHostStroke.size());
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(
        open_room_with_page(run, page, *player, "1:" + points + ",shoot:round-1,2:" + points + ",over,shoot:over"));
    ASSERT_TRUE(run.click(catalog_tile_centre(kSketchTile))) << page.log() << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kSketchGame))))
        << page.log() << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << page.log() << run.report();

    int host_rounds = 0, page_rounds = 0;
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "room round " + std::to_string(round);
        bool host_is_artist = false;
        ASSERT_TRUE(run.wait_for_screen(name + " open", [&](const Screen &s) {
            host_is_artist = host_draws(s);
            return host_is_artist || host_watches(s);
        })) << page.log() << run.report();
        if (host_is_artist) {
            ++host_rounds;
            ASSERT_TRUE(draw_points(run, kHostStroke)) << page.log() << run.report();
        } else {
            ++page_rounds;
            ASSERT_TRUE(run.wait_for_screen(name + " the page's strokes",
                                            [](const Screen &s) { return discs_at(s, kPageCells); }))
                << page.log() << run.report();
            ASSERT_TRUE(run.click(row_face(0))) << page.log() << run.report();
        }
        ASSERT_TRUE(run.wait_for_screen(name + " revealed", revealed)) << page.log() << run.report();
    }
    EXPECT_EQ(host_rounds, 1);
    EXPECT_EQ(page_rounds, 1);
    ASSERT_TRUE(run.wait_for_screen("room over", results_overlay)) << page.log() << run.report();

    // The page drew its stroke as the room took it and saw its word; as the
    // guesser it saw the host's strokes but no word until the reveal.
    const std::string drawing = wait_for_page_line(page, "step drawing ", 0, kStepLimit);
    EXPECT_EQ(drawing.find("word=-1"), std::string::npos) << drawing << "\n" << page.log();
    const std::string drew = wait_for_page_line(page, "step drew ", 0, kStepLimit);
    EXPECT_NE(drew.find(" ok"), std::string::npos) << drew << "\n" << page.log();
    const std::string watched = wait_for_page_line(page, "step watched ", 0, kStepLimit);
    EXPECT_NE(watched.find(" phase=1 word=-1 strokes=" + packed(kHostStroke)), std::string::npos)
        << watched << "\n" << page.log();
    for (int nth = 0; nth < 2; ++nth) {
        const std::string reveal = wait_for_page_line(page, "step revealed ", nth, kStepLimit);
        EXPECT_NE(reveal.find(" phase=2 "), std::string::npos) << reveal << "\n" << page.log();
        EXPECT_EQ(reveal.find("word=-1"), std::string::npos) << reveal << "\n" << page.log();
    }
    const std::string end = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text :
         {std::string("\"seat\":\"1\""), std::string("\"phase\":\"3\""), std::string("\"errors\":[]")}) {
        EXPECT_NE(end.find(text), std::string::npos) << text << " in " << end << "\n" << page.log();
    }
    // The host's card and the page tell the same result, each from its own
    // seat: the page's win is the host's loss, and a draw is both sides'.
    const bool page_won = end.find("\"result\":\"won\"") != std::string::npos;
    const bool page_lost = end.find("\"result\":\"lost\"") != std::string::npos;
    const int32_t host_badge = page_won ? kPaletteCyan : page_lost ? kPaletteGold : kDrawBadge;
    ASSERT_TRUE(run.wait_for_screen("room over, the host's badge", [&](const Screen &s) {
        return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(host_badge));
    })) << end << "\n" << page.log() << run.report();
    finish_room_with_page(run, page);
}

constexpr const char *kLeavingPlayer = "sketch_guess_leaving_page.mjs";
constexpr int kLeavingPages = 3;

// The page whose log first holds `text`, waited for as long as a step; -1
// when none did in time.
int page_with_line(const std::vector<std::unique_ptr<ChildProcess>> &pages, const std::string &text) {
    const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]->log().find(text) != std::string::npos) return static_cast<int>(i);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return -1;
}

// The results card, offering a rematch or, with a phone gone, waiting: its
// flat "Waiting" button lies where the drawing panel is cream.
bool card_shown(const Screen &s) {
    return results_overlay(s) || (results_overlay_waiting(s) && !s.shows({700, 670}, palette_rgb(kPaletteCream)));
}

// What the host's screen asks of it in a round: to draw (its stroke not yet
// on the canvas, whose cells are `host_cells`), to watch a page draw, or
// nothing more (the results card). Leaves it in `turn`; false while the
// screen shows none of them.
enum class HostTurn { Draws, Watches, Over };
ScreenCheck host_turn(const std::vector<int32_t> &host_cells, HostTurn *turn) {
    return [&host_cells, turn](const Screen &s) {
        if (card_shown(s)) {
            *turn = HostTurn::Over;
        } else if (host_draws(s) && !discs_at(s, host_cells)) {
            *turn = HostTurn::Draws;
        } else if (host_watches(s)) {
            *turn = HostTurn::Watches;
        } else {
            return false;
        }
        return true;
    };
}

// The host and three pages (seats 1 to 3). Seat 1 closes for good while it
// draws, one page closes for good as a guesser, the other closes in round 1
// and opens again; the host holds its own move in each round until that
// page is back. The game plays on with whoever is there: each round ends at
// the last connected guess, the reopened page draws when its turn comes,
// and the game ends with the results card.
TEST(DesktopSketchGuess, PagesThatLeaveMidGameHoldNobodyUpAndAReopenedPageDraws) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kLeavingPlayer);
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;
    ASSERT_NO_FATAL_FAILURE(start_room_game_with_pages(run, pages, *player, kLeavingPages, "over,shoot:over",
                                                       kSketchTile, kSketchGame));

    const std::vector<int32_t> host_cells = cells_of(kHostStroke);
    int returner = -1;
    // A round is four at most; a host move that came as its round ended is
    // seen again (the screen taken before the move showed), so the rounds
    // here are waits, counted only to bound them.
    for (int wait = 1; wait <= 12; ++wait) {
        HostTurn host = HostTurn::Over;
        const std::string name = "wait " + std::to_string(wait);
        ASSERT_TRUE(run.wait_for_screen(name + " open", host_turn(host_cells, &host)))
            << logs_of(pages) << run.report();
        if (host == HostTurn::Over) break;
        if (returner < 0) {
            // The page that closed in round 1 opens again before the host
            // moves, so the game cannot end without it.
            returner = page_with_line(pages, "step left 1");
            ASSERT_GE(returner, 0) << logs_of(pages) << run.report();
            kill(pages[returner]->pid(), SIGUSR1);
            ASSERT_NE(wait_for_page_line(*pages[returner], "step back ", 0, kStepLimit), "")
                << logs_of(pages) << run.report();
            ASSERT_TRUE(run.wait_for_screen(name + " open again", host_turn(host_cells, &host)))
                << logs_of(pages) << run.report();
            if (host == HostTurn::Over) break;
        }
        if (host == HostTurn::Draws) {
            ASSERT_TRUE(draw_points(run, kHostStroke)) << logs_of(pages) << run.report();
        } else {
            ASSERT_TRUE(run.click(row_face(0))) << logs_of(pages) << run.report();
        }
        // The round is over once its word shows, or a new round is open
        // (the round ended before the host's move reached it).
        ASSERT_TRUE(run.wait_for_screen(name + " over", [&](const Screen &s) {
            return revealed(s) || card_shown(s) || host_watches(s) || (host_draws(s) && !discs_at(s, host_cells));
        })) << logs_of(pages) << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("game over", card_shown)) << logs_of(pages) << run.report();

    // Seat 1 drew and left mid-round, the page gone for good left as a
    // guesser, and the reopened page took its own seat back and drew.
    EXPECT_NE(wait_for_page_line(*pages[0], "step left-drawing ", 0, kStepLimit), "") << logs_of(pages);
    const int gone = returner == 1 ? 2 : 1;
    EXPECT_NE(wait_for_page_line(*pages[gone], "step gone", 0, kStepLimit), "") << logs_of(pages);
    EXPECT_EQ(wait_for_page_line(*pages[returner], "step back ", 0, kStepLimit),
              "step back seat=" + std::to_string(returner + 1))
        << logs_of(pages);
    const std::string log = pages[returner]->log();
    const size_t back = log.find("step back ");
    const size_t drew = log.find("step drew ", back);
    ASSERT_NE(drew, std::string::npos) << logs_of(pages);
    EXPECT_NE(log.find(" ok", drew), std::string::npos) << logs_of(pages);
    // Whoever guessed with every other connected guesser in saw the word at
    // once: the round waited for nobody whose phone had gone.
    for (const auto &page : pages) {
        for (const std::string &line : lines_of(page->log(), "step guessed ")) {
            if (line.find(" last=1") != std::string::npos) {
                EXPECT_NE(line.find(" phase=2 "), std::string::npos) << line;
            }
        }
    }
    const std::string end = wait_for_page_line(*pages[returner], "round {", 0, kStepLimit);
    EXPECT_NE(end.find("\"phase\":\"3\""), std::string::npos) << end << "\n" << logs_of(pages);
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kReloadPlayer = "reload_page.mjs";
constexpr int kCaptionGame = 8;
constexpr int kCaptionTile = kCaptionGame - 1;  // on the catalog's first page
// Three or four captions share the hand's grid of two rows.
constexpr int kCaptionCells = 4;

// The host's vote of three captions: its own dimmed, the pages' two open.
// Leaves the open cells' mask in `open`.
ScreenCheck caption_vote_of_three(int *open) {
    return [open](const Screen &s) {
        if (!prompt_card_up(s)) return false;
        int mask = 0, dimmed = 0;
        for (int e = 0; e < kCaptionCells; ++e) {
            if (card_shows(s, e, kCaptionCells, kToneOpen)) mask |= 1 << e;
            if (card_shows(s, e, kCaptionCells, kToneDimmed)) ++dimmed;
        }
        if (__builtin_popcount(static_cast<unsigned>(mask)) != 2 || dimmed != 1) return false;
        *open = mask;
        return true;
    };
}

// The value of `key` in a page's line ("key=value" or "\"key\":\"value\"").
std::string field_of(const std::string &line, const std::string &key) {
    for (const std::string &start : {key + "=", "\"" + key + "\":\""}) {
        const size_t at = line.find(start);
        if (at == std::string::npos) continue;
        const size_t from = at + start.size();
        return line.substr(from, line.find_first_of(" \"", from) - from);
    }
    return "";
}
std::vector<int> scores_of(const std::string &line) {
    std::vector<int> scores;
    const std::string text = field_of(line, "scores");
    for (size_t at = 0; at < text.size();) {
        const size_t comma = text.find(',', at);
        scores.push_back(std::stoi(text.substr(at, comma - at)));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return scores;
}

// The badge the host's results card shows for these scores (seats 0..2):
// gold for its win alone at the top, cyan for its loss, the draw's when all
// three share the top; -1 when it shares the top with one page.
int32_t host_badge(const std::vector<int> &scores) {
    const int top = std::max({scores[0], scores[1], scores[2]});
    const int at_top = (scores[0] == top) + (scores[1] == top) + (scores[2] == top);
    if (scores[0] != top) return kPaletteCyan;
    return at_top == 1 ? kPaletteGold : at_top == 3 ? kDrawBadge : -1;
}
ScreenCheck results_with_badge(int32_t badge) {
    return [badge](const Screen &s) {
        return results_overlay(s) && (badge < 0 || s.shows(kResultsBadge, palette_rgb(badge)));
    };
}

// The host opens the back button's question (which pauses the game), lets
// `page` reload (it said `ready`) and, once it says `back`, keeps playing;
// the page's line. The pause keeps the round's clock from running out while
// the tab loads again on a slow machine.
std::string reload_while_paused(DesktopRun &run, ChildProcess &page, const std::string &back, const std::string &logs) {
    EXPECT_TRUE(run.click(kShellBackButton)) << run.report();
    EXPECT_TRUE(run.wait_for_screen("paused for " + back, leave_game_dialog)) << logs << run.report();
    kill(page.pid(), SIGUSR1);
    const std::string line = wait_for_page_line(page, back, 0, kStepLimit);
    EXPECT_TRUE(run.click(kDialogKeepPlaying)) << run.report();
    return line;
}

// The host and two pages (seats 1 and 2) play a caption party, then a sketch
// guess. In the party's first vote seat 1's page reloads: it comes back to
// its seat in the vote with its caption in it, the host votes that caption
// and every vote of the party counts. In the sketch guess the first page to
// draw reloads once its stroke is in: it comes back to its seat still
// drawing with its stroke there, and the round goes on to the guesses. Each
// game's scores agree on every page, and the host sees each game's results.
TEST(DesktopReloadMidGame, PagesThatReloadMidVoteAndMidDrawingComeBackToTheirGames) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kReloadPlayer);
    DesktopRun run;
    std::vector<std::unique_ptr<ChildProcess>> pages;
    ASSERT_NO_FATAL_FAILURE(
        start_room_game_with_pages(run, pages, *player, 2, "over,shoot:over", kCaptionTile, kCaptionGame));
    ChildProcess &seat1 = *pages[0];
    constexpr std::chrono::milliseconds kSlice{1000};

    for (int round = 1; round <= 3; ++round) {
        const std::string name = "caption round " + std::to_string(round);
        ASSERT_TRUE(run.wait_for_screen_hurried(name + " open", caption_round_open, kSlice))
            << logs_of(pages) << run.report();
        ASSERT_TRUE(run.click(card_face(0, kCaptionCells))) << run.report();
        int vote = -1;
        if (round == 1) {
            ASSERT_NE(wait_for_page_line(seat1, "step vote-open 1", 0, kStepLimit), "") << logs_of(pages);
            const std::string back = reload_while_paused(run, seat1, "step back-voting 1", logs_of(pages));
            EXPECT_EQ(field_of(back, "phase"), "2") << back << "\n" << logs_of(pages);
            EXPECT_EQ(field_of(back, "seat"), "1") << back << "\n" << logs_of(pages);
            const std::string own = field_of(back, "own");
            ASSERT_FALSE(own.empty() || own == "-1") << back << "\n" << logs_of(pages);
            vote = std::stoi(own);
        }
        // All three captions are in the vote, the reloaded page's too.
        int open = 0;
        ASSERT_TRUE(run.wait_for_screen(name + " vote", caption_vote_of_three(&open)))
            << logs_of(pages) << run.report();
        if (vote < 0) vote = __builtin_ctz(static_cast<unsigned>(open));
        ASSERT_NE(open & (1 << vote), 0) << "seat 1's caption is not open to the host's vote\n" << run.report();
        ASSERT_TRUE(run.click(card_face(vote, kCaptionCells))) << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen_hurried("caption results", results_overlay, kSlice))
        << logs_of(pages) << run.report();
    // Three votes a round, each a point for its caption's author: the
    // reloaded page's vote and the host's vote for its caption counted.
    std::vector<std::string> party;
    for (auto &page : pages) party.push_back(wait_for_page_line(*page, "party {", 0, kStepLimit));
    const std::vector<int> scores = scores_of(party[0]);
    ASSERT_EQ(scores.size(), 8u) << party[0];
    EXPECT_EQ(scores[0] + scores[1] + scores[2], 9) << party[0];
    EXPECT_GE(scores[1], 1) << party[0];
    EXPECT_EQ(scores_of(party[1]), scores) << party[1];
    for (const std::string &line : party) EXPECT_NE(line.find("\"phase\":\"4\""), std::string::npos) << line;
    EXPECT_TRUE(run.wait_for_screen("caption results, the host's badge", results_with_badge(host_badge(scores))))
        << party[0] << "\n" << run.report();

    ASSERT_TRUE(run.click(kResultsLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("lobby dialog", back_to_lobby_dialog)) << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(kDialogGoToLobby)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog for sketch guess", catalog_tile_open(kSketchTile)))
        << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kSketchTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("sketch pregame", pregame_ready(catalog_card_colour(kSketchGame))))
        << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();

    const std::vector<int32_t> host_cells = cells_of(kHostStroke);
    int reloader = -1, page_rounds = 0;
    std::string back;
    for (int wait = 1; wait <= 8; ++wait) {
        HostTurn host = HostTurn::Over;
        const std::string name = "sketch wait " + std::to_string(wait);
        ASSERT_TRUE(run.wait_for_screen(name + " open", host_turn(host_cells, &host)))
            << logs_of(pages) << run.report();
        if (host == HostTurn::Over) break;
        if (host == HostTurn::Draws) {
            ASSERT_TRUE(draw_points(run, kHostStroke)) << logs_of(pages) << run.report();
        } else {
            // A page draws; the first to draw reloads once its stroke is in.
            if (reloader < 0) {
                reloader = page_with_line(pages, "step drew-ready ");
                ASSERT_GE(reloader, 0) << logs_of(pages) << run.report();
                back = reload_while_paused(run, *pages[static_cast<size_t>(reloader)], "step back-drawing ",
                                           logs_of(pages));
            }
            // The host guesses once the artist's page is back and ready.
            ++page_rounds;
            ASSERT_TRUE(run.frames_until([&] {
                size_t ready = 0;
                for (auto &page : pages) ready += lines_of(page->log(), "step artist-ready ").size();
                return ready >= static_cast<size_t>(page_rounds);
            }) >= 0) << logs_of(pages) << run.report();
            ASSERT_TRUE(run.click(row_face(0))) << logs_of(pages) << run.report();
        }
        ASSERT_TRUE(run.wait_for_screen(name + " over", [&](const Screen &s) {
            return revealed(s) || results_overlay(s) || host_watches(s) ||
                   (host_draws(s) && !discs_at(s, host_cells));
        })) << logs_of(pages) << run.report();
    }
    ASSERT_TRUE(run.wait_for_screen("sketch results", results_overlay)) << logs_of(pages) << run.report();
    EXPECT_EQ(page_rounds, 2) << logs_of(pages);

    // The reloaded artist came back to its seat mid-round, its stroke there,
    // and the round went on: the other page guessed in it.
    ASSERT_GE(reloader, 0);
    EXPECT_EQ(field_of(back, "phase"), "1") << back << "\n" << logs_of(pages);
    EXPECT_EQ(field_of(back, "seat"), std::to_string(reloader + 1)) << back << "\n" << logs_of(pages);
    EXPECT_NE(back.find(" ok"), std::string::npos) << back << "\n" << logs_of(pages);
    const std::string round = back.substr(std::string("step back-drawing ").size(), 1);
    EXPECT_TRUE(wait_for_log(*pages[static_cast<size_t>(1 - reloader)], "step guessed " + round, kStepLimit))
        << logs_of(pages);
    std::vector<std::string> ends;
    for (auto &page : pages) ends.push_back(wait_for_page_line(*page, "round {", 0, kStepLimit));
    for (const std::string &end : ends) {
        EXPECT_NE(end.find("\"phase\":\"3\""), std::string::npos) << end;
        EXPECT_EQ(scores_of(end), scores_of(ends[0])) << end << "\n" << ends[0];
    }
    const std::vector<int> sketch_scores = scores_of(ends[0]);
    ASSERT_EQ(sketch_scores.size(), 8u) << ends[0];
    EXPECT_TRUE(run.wait_for_screen("sketch results, the host's badge", results_with_badge(host_badge(sketch_scores))))
        << ends[0] << "\n" << run.report();
    for (auto &page : pages) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
