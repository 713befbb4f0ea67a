// A room of eight at the program: seven phones, each the project's page in a
// headless Chromium of its own (its own profile), fill the host's room, opened
// one after another and all at once. Every page loads and takes its own
// seat, the word match pregame card shows all eight seats at the table, and
// the host and the seven pages play a round of word match; a page loaded
// again in the full room is back in its seat, and an eighth page is told
// plainly that the room is full. Every step waits for a sign, never for a
// time.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/shell/catalog.h"
#include "guest/shell/pregame.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/word_match_screens.h"

namespace talvex::desktop {
namespace {

constexpr const char *kPagePlayer = "full_room_phone_page.mjs";
constexpr int kPhones = 7;
constexpr int kSeats = kPhones + 1;
constexpr int kWordMatchTile = 5;  // game 6 on the catalog's first page
constexpr std::chrono::milliseconds kRevealSlice{1000};

// Word match's pregame card with every seat at the table: the top bar (read
// above the card's subtitle, which runs through the shared check's point),
// the gold start button left of its label, and each of the eight seat badges
// filled with its seat's colour (a point of the ring between its rim and the
// players icon in its middle).
bool pregame_with_every_seat(const Screen &s) {
    if (!s.shows({1000, 14}, palette_rgb(kPaletteTopBar)) || !s.shows({1540, 791}, palette_rgb(kPaletteGold))) {
        return false;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        shell::ui_layout_seat_slot(seat);
        const DesignPoint ring{ui_rect_x_get() + ui_rect_w_get() / 2 + 30, ui_rect_y_get() + ui_rect_h_get() / 2};
        if (!s.shows(ring, palette_rgb(ui_seat_colour(seat)), 12)) return false;
    }
    return true;
}

// The catalog for a room of more than four: the games for two and maze
// bombers (two to four) locked, word match open.
bool catalog_for_a_crowd(const Screen &s) {
    auto open = [&](int n) {
        return s.shows(catalog_tile_point(n, shell::catalog_tile_w() / 2, shell::catalog_tile_h() - 14),
                       palette_rgb(kPaletteCream));
    };
    return has_top_bar(s) && open(kWordMatchTile) && !open(0) && !open(2);
}

void host_a_room(DesktopRun &run) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
}

struct Pages {
    std::vector<std::unique_ptr<ChildProcess>> all;

    ChildProcess &start(DesktopRun &run, const PagePlayer &player, const std::string &steps) {
        all.push_back(std::make_unique<ChildProcess>());
        const std::string name = "page-" + std::to_string(all.size());
        EXPECT_TRUE(all.back()->start({player.node, player.script, run.join_link(), steps, capture_prefix(run, name)},
                                      child_environment({})));
        return *all.back();
    }
    std::string logs() const {
        std::string out;
        for (size_t i = 0; i < all.size(); ++i) out += "page " + std::to_string(i + 1) + ":\n" + all[i]->log();
        return out;
    }
};

// The seat in a "step lobby seat=N ..." or "step reloaded seat=N ..." line.
std::string seat_of(const std::string &line) {
    size_t at = line.find("seat=");
    return at == std::string::npos ? "" : line.substr(at + 5, line.find(' ', at) - at - 5);
}

// Every page's lobby line has come, each with a seat of its own among 1..7.
void expect_seven_seats(Pages &pages) {
    std::set<std::string> seats;
    for (auto &page : pages.all) {
        const std::string line = wait_for_page_line(*page, "step lobby ", 0, kStartLimit);
        ASSERT_NE(line, "") << pages.logs();
        seats.insert(seat_of(line));
    }
    EXPECT_EQ(seats, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"})) << pages.logs();
}

// The host picks word match and opens its pregame card, which shows the
// eight seats at the table.
void open_word_match_for_eight(DesktopRun &run, Pages &pages) {
    ASSERT_TRUE(run.wait_for_screen("catalog for eight", catalog_for_a_crowd)) << pages.logs() << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(kWordMatchTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame with every seat", pregame_with_every_seat)) << pages.logs()
                                                                                        << run.report();
}

TEST(DesktopFullRoomPage, SevenPagesOneAfterAnotherPlayWordMatchAReloadKeepsItsSeatAnEighthIsTurnedAway) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(host_a_room(run));
    Pages pages;
    for (int n = 1; n <= kPhones; ++n) {
        // The last page, seated in the full room, loads again.
        ChildProcess &page = pages.start(run, *player, n == kPhones ? "lobby,reload,pick:1-0,shoot:round" : "lobby,pick:1-0");
        const std::string line = wait_for_page_line(page, "step lobby ", 0, kStartLimit);
        ASSERT_NE(line, "") << pages.logs() << run.report();
        EXPECT_EQ(seat_of(line), std::to_string(n)) << line;
    }
    ASSERT_NO_FATAL_FAILURE(expect_seven_seats(pages));
    const std::string reloaded = wait_for_page_line(*pages.all.back(), "step reloaded ", 0, kStartLimit);
    EXPECT_EQ(reloaded.rfind("step reloaded seat=7 who=You are ", 0), 0u) << pages.logs();

    ChildProcess &eighth = pages.start(run, *player, "full,shoot:full");
    const std::string full = wait_for_page_line(eighth, "step full ", 0, kStartLimit);
    EXPECT_EQ(full,
              "step full title=ROOM FULL detail=Every seat in this room is taken. "
              "assurance=A room seats eight: the host and seven phones. "
              "hint=Try again when a player has left the room. try=Try again")
        << eighth.log();
    finish_page(eighth);

    ASSERT_NO_FATAL_FAILURE(open_word_match_for_eight(run, pages));
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen_hurried("round 1 open", word_round_open, kRevealSlice)) << pages.logs()
                                                                                           << run.report();
    ASSERT_TRUE(run.click(word_cell_face(0))) << run.report();
    // Every page picks the first word, as the host did: the reveal comes
    // once the eighth pick is in, and lights that word.
    for (int n = 0; n < kPhones; ++n) {
        EXPECT_NE(wait_for_page_line(*pages.all[n], "step picked 1-0", 0, kStepLimit), "") << pages.logs();
    }
    ASSERT_TRUE(run.wait_for_screen("round 1 matched", word_reveal_shows(0))) << pages.logs() << run.report();
    for (int n = 0; n < kPhones; ++n) finish_page(*pages.all[n]);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

TEST(DesktopFullRoomPage, SevenPagesOpenedAtOnceAreAllSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(host_a_room(run));
    Pages pages;
    for (int n = 1; n <= kPhones; ++n) pages.start(run, *player, "lobby");
    ASSERT_NO_FATAL_FAILURE(expect_seven_seats(pages));
    ASSERT_NO_FATAL_FAILURE(open_word_match_for_eight(run, pages));
    for (auto &page : pages.all) finish_page(*page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
