// Checkers at the program, end to end. In solo practice the host picks
// checkers in the practice catalog and plays with real clicks through
// xdotool, a piece then its target, against the practice bot: one move, and
// a whole 24-move game won by the host that leaves the bot no piece, after
// which the results overlay shows the host's win. In a hosted room the
// phone page in headless Chromium (checkers_phone_page.mjs) plays seat 1
// against the host's clicks, the same game, and shows every move the host
// made. Every position the screens must show comes from the game's own rules
// run here, the bot's replies from its rule (the lowest-numbered legal jump
// when one is due, else the lowest-numbered step; only the piece that must
// jump again while one must). Each screen is waited for and checked at
// layout-fixed points against the palette.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/guest_state.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr int32_t kBlue = kPaletteCyan;  // side 0's men, the host's
constexpr int32_t kRed = kPaletteCoral;  // side 1's men, the bot's
constexpr int32_t kGold = kPaletteGold;  // the selected square's frame, the status card on the host's turn
constexpr int32_t kDarkSquare = 15;      // a playable square
constexpr int kCheckersTile = 3;         // game 4 on the catalog's first page

// The board: 736 x 736 centred in the main column, its 88-unit squares 16
// inside it, as the guest lays it out; square s on row s / 4, column
// 2 (s % 4) + 1 on even rows and 2 (s % 4) on odd ones.
DesignPoint square_corner(int square) {
    return {board_games::checkers_squares_left() + 88.0 * board_games::checkers_square_column(square),
            board_games::checkers_squares_top() + 88.0 * board_games::checkers_square_row(square)};
}
DesignPoint square_centre(int square) {
    DesignPoint c = square_corner(square);
    return {c.x + 44, c.y + 44};
}
// A piece's face is its side's colour at its centre; an empty playable
// square shows the square's own blue there.
bool square_shows(const Screen &s, int square, int32_t colour) {
    return s.shows(square_centre(square), palette_rgb(colour), 10);
}
// The status card at the top of the right panel: gold while the host is to
// pick a piece or a square.
bool host_to_move(const Screen &s) {
    return s.shows({1760, 420}, palette_rgb(kGold));
}

bool start_position(const Screen &s) {
    for (int square = 0; square < 32; ++square) {
        int32_t colour = square < 12 ? kRed : square >= 20 ? kBlue : kDarkSquare;
        if (!square_shows(s, square, colour)) return false;
    }
    return host_to_move(s);
}

TEST(DesktopCheckers, PractiseAMoveAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kCheckersTile));
    ASSERT_TRUE(run.wait_for_screen("checkers start", start_position)) << run.report();

    // The first click selects the man on 21: its square framed in gold.
    ASSERT_TRUE(run.click(square_centre(21))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("checkers selected", [](const Screen &s) {
        DesignPoint c = square_corner(21);
        return s.shows({c.x + 4, c.y + 44}, palette_rgb(kGold), 10) && host_to_move(s);
    })) << run.report();

    // The second moves it to 17; the bot answers and the host is to move.
    ASSERT_TRUE(run.click(square_centre(17))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("checkers bot answered", [](const Screen &s) {
        int red_home = 0;
        for (int square = 0; square < 12; ++square) red_home += square_shows(s, square, kRed) ? 1 : 0;
        return square_shows(s, 17, kBlue) && square_shows(s, 21, kDarkSquare) && red_home == 11 && host_to_move(s);
    })) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// A square as the board shows it, '0' to '4' as the page writes a piece
// code: an empty playable square its blue at the centre; a piece its side's
// colour on its disc 35.6, 29.9 into the square, and 38.4, 44 in a king's
// gold crown, where a man shows its side's colour again. The chosen piece
// is drawn 8 higher: so are the points on it.
bool square_holds(const Screen &s, int square, char code, bool lifted) {
    const DesignPoint c = square_corner(square);
    if (code == '0') return square_shows(s, square, kDarkSquare);
    const double lift = lifted ? 8 : 0;
    const int32_t side = code == '1' || code == '2' ? kBlue : kRed;
    const int32_t crown = code == '2' || code == '4' ? kGold : side;
    return s.shows({c.x + 35.6, c.y + 29.9 - lift}, palette_rgb(side), 10) &&
           s.shows({c.x + 38.4, c.y + 44 - lift}, palette_rgb(crown), 10);
}
// The board shows these 32 piece codes, square 0 first, with the piece on
// `chosen` (or none, -1) lifted.
ScreenCheck board_shows(const std::string &board, int chosen = -1) {
    return [board, chosen](const Screen &s) {
        for (int square = 0; square < 32; ++square) {
            if (!square_holds(s, square, board[static_cast<size_t>(square)], square == chosen)) return false;
        }
        return true;
    };
}
// The results overlay after the host's win: its gold badge disc.
bool host_win_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kGold));
}

// The host's win: 24 commands of seat 0, a jump that must go on taking two
// (16-9-0 crowns the man).
const std::vector<std::pair<int, int>> kHostWin = {
    {20, 16}, {22, 17}, {23, 18}, {24, 20}, {17, 8},  {18, 14}, {16, 9},  {9, 0},
    {0, 9},   {21, 16}, {25, 16}, {16, 9},  {9, 2},   {2, 6},   {6, 15},  {15, 22},
    {20, 16}, {16, 12}, {12, 8},  {22, 13}, {26, 23}, {23, 14}, {13, 17}, {17, 26},
};

// One command of the host's, as the game's rules and the bot's rule play it
// out: whether the same piece must jump on, the board after it, and, when
// the turn passed to seat 1, the replies of seat 1 (with the board before
// each) and the board after them.
struct HostStep {
    int from = 0, to = 0;
    bool jumps_on = false;
    std::string board;
    std::vector<std::pair<int, int>> replies;
    std::vector<std::string> boards_before_replies;
    std::string board_after_replies;
};

std::string board_digits(void) {
    std::string digits;
    for (int32_t code : checkers_board) digits += static_cast<char>('0' + code);
    return digits;
}

// The bot's move for seat 1: the lowest-numbered legal jump when one is
// due, else the lowest-numbered legal step, only the piece that must jump
// again while one must; {-1, -1} when it has none.
std::pair<int, int> bot_move(void) {
    using namespace board_games;
    const bool jump_due = checkers_player_has_jump(1) != 0;
    for (int from = 0; from < kCheckersSquares; ++from) {
        if (checkers_forced_piece >= 0 && from != checkers_forced_piece) continue;
        for (int to = 0; to < kCheckersSquares; ++to) {
            if (checkers_is_legal_jump(from, to, 1) != 0 || (!jump_due && checkers_is_legal_step(from, to, 1) != 0)) {
                return {from, to};
            }
        }
    }
    return {-1, -1};
}

// The host's commands played out here on the game's own rules; stops at the
// first command the rules refuse (a wrong list), which the caller sees as a
// shorter result.
std::vector<HostStep> play_out(const std::vector<std::pair<int, int>> &host) {
    using namespace board_games;
    std::vector<HostStep> steps;
    if (checkers_start(3, 2) != 1) return steps;
    for (auto [from, to] : host) {
        if (checkers_apply_move(0, from, to) != 0) break;
        HostStep step{from, to, checkers_forced_piece >= 0 && checkers_current_seat == 0, board_digits(), {}, {}, {}};
        while (checkers_phase == 1 && checkers_current_seat == 1) {
            const std::pair<int, int> reply = bot_move();
            const std::string before = board_digits();
            if (reply.first < 0 || checkers_apply_move(1, reply.first, reply.second) != 0) break;
            step.replies.push_back(reply);
            step.boards_before_replies.push_back(before);
        }
        step.board_after_replies = board_digits();
        steps.push_back(step);
    }
    return steps;
}

// The whole list as the host's win: every command taken, the game won by
// seat 0 with seat 1 left no piece, and the moves of seat 1 as the page's
// player takes them ("8-12,4-8,...").
std::vector<HostStep> host_win_plan(std::string *replies) {
    std::vector<HostStep> steps = play_out(kHostWin);
    EXPECT_EQ(steps.size(), kHostWin.size()) << "the rules refused command " << steps.size() + 1;
    EXPECT_EQ(checkers_phase, 2);
    EXPECT_EQ(checkers_winner_seat, 0);
    EXPECT_EQ(checkers_piece_counts[1], 0);
    for (const HostStep &step : steps) {
        for (auto [from, to] : step.replies) {
            *replies += (replies->empty() ? "" : ",") + std::to_string(from) + "-" + std::to_string(to);
        }
    }
    return steps;
}

// Game time a hurried wait for seat 1's reply runs ahead at a time.
constexpr std::chrono::milliseconds kReplySlice{1000};

// The host plays the steps by clicks, a piece then its target (only the
// target while the same piece must jump on: the game has chosen it), and
// waits after each for the board as it must then be: after the replies of
// seat 1 with the host to move again, or after the host's own jump while it
// must go on. After the last the results show the host's win.
void host_plays(DesktopRun &run, const std::vector<HostStep> &steps, const ChildProcess *page = nullptr) {
    const auto notes = [&] { return (page != nullptr ? page->log() : std::string()) + run.report(); };
    bool chosen = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const HostStep &step = steps[i];
        const std::string name =
            "move " + std::to_string(i + 1) + " " + std::to_string(step.from) + "-" + std::to_string(step.to);
        if (!chosen) {
            ASSERT_TRUE(run.click(square_centre(step.from))) << name << "\n" << notes();
            ASSERT_TRUE(run.wait_for_screen(name + " chosen", [&step](const Screen &s) {
                const DesignPoint c = square_corner(step.from);
                return s.shows({c.x + 4, c.y + 44}, palette_rgb(kGold), 10);
            })) << notes();
        }
        ASSERT_TRUE(run.click(square_centre(step.to))) << name << "\n" << notes();
        if (i + 1 == steps.size()) break;
        // While the same piece must jump on, the game has chosen it.
        const ScreenCheck board =
            step.jumps_on ? board_shows(step.board, step.to) : board_shows(step.board_after_replies);
        // Seat 1's think and the moves' animations run on the game clock;
        // the board then waits for the host's click, so a slice of any
        // length passes nothing by.
        ASSERT_TRUE(run.wait_for_screen_hurried(name, [&](const Screen &s) {
            return board(s) && (step.jumps_on || host_to_move(s));
        }, kReplySlice)) << notes();
        chosen = step.jumps_on;
    }
    ASSERT_TRUE(run.wait_for_screen("host won", host_win_results)) << notes();
}

// Practice: the catalog's checkers tile opens a fresh board, the host to move.
void practise_checkers(DesktopRun &run) {
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kCheckersTile));
    ASSERT_TRUE(run.wait_for_screen("checkers start", start_position)) << run.report();
}

TEST(DesktopCheckers, PractiseAWholeGameWonByClicksAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    std::string replies;
    const std::vector<HostStep> steps = host_win_plan(&replies);
    ASSERT_FALSE(HasFailure()) << "the host's list is no win against the bot";
    // The opening: the bot's first replies, and the man crowned on 0.
    ASSERT_EQ(replies.rfind("8-12,4-8,0-4,8-13,4-13,9-18,1-5", 0), 0u) << replies;
    EXPECT_EQ(steps[7].board[0], '2');
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(practise_checkers(run));
    ASSERT_NO_FATAL_FAILURE(host_plays(run, steps));
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

constexpr const char *kPagePlayer = "checkers_phone_page.mjs";

// The page plays seat 1 of a hosted room: the bot's replies of the game
// above, so the host wins it again. Before each of its moves the page shows
// the board as the host's moves left it; at the end the host's win, its
// loss. Its screenshots (mid-game and at the end) go beside the run's
// captures, named phone-page-*.png.
TEST(DesktopCheckers, ThePhonePagePlaysSeatOneAndShowsTheHostsMoves) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    std::string replies;
    const std::vector<HostStep> steps = host_win_plan(&replies);
    ASSERT_FALSE(HasFailure()) << "the host's list is no win against the bot";
    // Screenshots after the page's fourth move and at the end.
    size_t fourth = 0;
    for (int n = 0; n < 4; ++n) fourth = replies.find(',', fourth + 1);
    const std::string page_steps =
        replies.substr(0, fourth) + ",shoot:playing" + replies.substr(fourth) + ",over,shoot:over";

    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, page_steps));
    ASSERT_TRUE(run.click(catalog_tile_centre(kCheckersTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(4)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("game", start_position)) << page.log() << run.report();

    ASSERT_NO_FATAL_FAILURE(host_plays(run, steps, &page));

    // Before each of its moves the page showed the host's.
    int reply = 0;
    for (const HostStep &step : steps) {
        for (const std::string &board : step.boards_before_replies) {
            EXPECT_EQ(wait_for_page_line(page, "step saw board=", reply, kStepLimit), "step saw board=" + board)
                << "reply " << reply << "\n"
                << page.log();
            ++reply;
        }
    }
    const std::string round = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text :
         {std::string("\"seat\":\"1\""), std::string("\"status\":\"won\""), "\"board\":\"" + steps.back().board + "\"",
          std::string("\"winner\":\"0\""), std::string("\"result\":\"lost\""), std::string("\"errors\":[]"),
          std::string("You lost.")}) {
        EXPECT_NE(round.find(text), std::string::npos) << text << " in " << round << "\n" << page.log();
    }
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
