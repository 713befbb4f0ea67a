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
// without them and ends, and the reopened page draws in its turn. The round
// clocks run in real time, so
// every screen is waited for, never slept for, and checked at layout points
// from the game's own layout functions against the palette.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/practice_sketch_templates.h"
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

// Every line of a log that starts with `prefix`.
std::vector<std::string> lines_of(const std::string &log, const std::string &prefix) {
    std::vector<std::string> lines;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
}

// The results card, offering a rematch or, with a phone gone, waiting: its
// flat "Waiting" button lies where the drawing panel is cream.
bool card_shown(const Screen &s) {
    return results_overlay(s) || (results_overlay_waiting(s) && !s.shows({700, 670}, palette_rgb(kPaletteCream)));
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
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    std::vector<std::unique_ptr<ChildProcess>> pages;
    for (int n = 1; n <= kLeavingPages; ++n) {
        pages.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(start_page(run, *pages.back(), *player, "over,shoot:over", "page-" + std::to_string(n)));
        // One at a time, so page n takes seat n.
        EXPECT_EQ(wait_for_page_line(*pages.back(), "step lobby ", 0, kStartLimit), "step lobby seat=" + std::to_string(n))
            << logs_of(pages) << run.report();
    }
    // With four in the room the games for two are locked; sketch guess is open.
    ASSERT_TRUE(run.wait_for_screen("catalog for four", catalog_tile_open(kSketchTile), kStartLimit))
        << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kSketchTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(kSketchGame)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();

    enum class Host { Draws, Watches, Over };
    const std::vector<int32_t> host_cells = cells_of(kHostStroke);
    int returner = -1;
    // A round is four at most; a host move that came as its round ended is
    // seen again (the screen taken before the move showed), so the rounds
    // here are waits, counted only to bound them.
    for (int wait = 1; wait <= 12; ++wait) {
        Host host = Host::Over;
        const std::string name = "wait " + std::to_string(wait);
        auto open = [&](const Screen &s) {
            if (card_shown(s)) {
                host = Host::Over;
            } else if (host_draws(s) && !discs_at(s, host_cells)) {
                host = Host::Draws;
            } else if (host_watches(s)) {
                host = Host::Watches;
            } else {
                return false;
            }
            return true;
        };
        ASSERT_TRUE(run.wait_for_screen(name + " open", open)) << logs_of(pages) << run.report();
        if (host == Host::Over) break;
        if (returner < 0) {
            // The page that closed in round 1 opens again before the host
            // moves, so the game cannot end without it.
            returner = page_with_line(pages, "step left 1");
            ASSERT_GE(returner, 0) << logs_of(pages) << run.report();
            kill(pages[returner]->pid(), SIGUSR1);
            ASSERT_NE(wait_for_page_line(*pages[returner], "step back ", 0, kStepLimit), "")
                << logs_of(pages) << run.report();
            ASSERT_TRUE(run.wait_for_screen(name + " open again", open)) << logs_of(pages) << run.report();
            if (host == Host::Over) break;
        }
        if (host == Host::Draws) {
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

}  // namespace
}  // namespace talvex::desktop
