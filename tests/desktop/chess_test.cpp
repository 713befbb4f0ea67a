// Chess at the program, end to end. In solo practice the host picks chess in
// the practice catalog and mates the practice bot with real clicks through
// xdotool, a piece then its target: Na3 d5, h3 Bxh3, Nxh3 d4, Rb1 d3, cxd3
// Qxd3, Qa4+ c6, Qg4 Qxb1, Qc8#, after which the results overlay shows the
// host's win. In a hosted room the phone page in headless Chromium
// (chess_phone_page.mjs) plays black, seat 1: e4 Nf6 e5 d5 exd6 e6 dxc7 Be7
// cxb8=Q, the host choosing its queen in the promotion picker, O-O from the
// page; then, back through the lobby, another game f3 e5 g4 Qh4#, which the
// page wins and shows. Every position the screens must show comes from the
// game's own rules run here, the bot's replies from the guest's own bot.
// Each screen is waited for and checked at layout-fixed points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guest/core/catalog_texts.h"
#include "guest/core/ui/layout.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "support/chess_screens.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr int32_t kGameChess = 9;
constexpr int kChessTile = 8;  // game 9 on the catalog's first page
constexpr int kQueen = 4;

DesignPoint square_centre(int square) {
    const DesignPoint c = chess_square_corner(square);
    return {c.x + 44, c.y + 44};
}

// The chosen square's gold frame, 4 inside its left edge.
ScreenCheck frame_on(int square) {
    return [square](const Screen &s) {
        const DesignPoint c = chess_square_corner(square);
        return s.shows({c.x + 4, c.y + 44}, palette_rgb(kPaletteGold), 12);
    };
}
// The promotion picker's choice (1 knight .. 4 queen) from the guest's own
// layout: its centre, and the cream toggle face 10 inside its top-left
// corner's diagonal.
DesignPoint promotion_centre(int choice) {
    board_games::chess_layout_promotion_choice(choice - 1);
    return {ui_rect_x_get() + ui_rect_w_get() / 2, ui_rect_y_get() + ui_rect_h_get() / 2};
}
bool promotion_picker(const Screen &s) {
    for (int choice = 1; choice <= 4; ++choice) {
        board_games::chess_layout_promotion_choice(choice - 1);
        if (!s.shows({ui_rect_x_get() + 20, ui_rect_y_get() + ui_rect_h_get() / 2}, palette_rgb(kPaletteCream), 12)) {
            return false;
        }
    }
    return chess_host_to_move(s);
}
// The results overlay: its badge disc gold after the host's win, cyan after
// its loss.
bool host_win_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kPaletteGold));
}
bool host_loss_results(const Screen &s) {
    return results_overlay(s) && s.shows(kResultsBadge, palette_rgb(kPaletteCyan));
}

// A move in the command's terms: squares a1 = 0 .. h8 = 63, a promotion 1..4.
struct Move {
    int from = 0, to = 0, promotion = 0;
};

// The squares of a move named as on a board ("e2e4", "c7b8q").
Move named(const std::string &text) {
    auto square = [&](size_t at) { return (text[at + 1] - '1') * 8 + (text[at] - 'a'); };
    const std::string promotions = "nbrq";
    const size_t promotion = text.size() > 4 ? promotions.find(text[4]) + 1 : 0;
    return {square(0), square(2), static_cast<int>(promotion)};
}

std::string board_letters(void) {
    static const char kLetters[] = ".PNBRQKpnbrqk";
    std::string letters;
    for (int32_t code : chess_board) letters += kLetters[code >= 0 && code <= 12 ? code : 0];
    return letters;
}

// One move of the host's, as the game's rules play it out, with black's
// reply: the board after the host's move, the reply (none when the host's
// move ended the game) and the board after it.
struct HostStep {
    Move move;
    std::string board;
    bool replied = false;
    Move reply;
    std::string board_after_reply;
};

// Black's reply in a position: {false, ...} when it has none.
using Replier = std::function<bool(Move *)>;

// The host's moves played out here on the game's own rules from the start,
// each answered by `reply`; stops at the first move the rules refuse (a
// wrong list), which the caller sees as a shorter result.
std::vector<HostStep> play_out(const std::vector<Move> &host, const Replier &reply) {
    using namespace board_games;
    std::vector<HostStep> steps;
    if (chess_start(3, 2) != 1) return steps;
    for (const Move &move : host) {
        if (chess_apply_move(0, move.from, move.to + 64 * move.promotion) != 0) break;
        HostStep step{move, board_letters(), false, {}, {}};
        if (chess_phase == 1) {
            if (!reply(&step.reply)) break;
            if (chess_apply_move(1, step.reply.from, step.reply.to + 64 * step.reply.promotion) != 0) break;
            step.replied = true;
        }
        step.board_after_reply = board_letters();
        steps.push_back(step);
    }
    return steps;
}

// The guest's own practice bot for black.
bool bot_reply(Move *out) {
    int32_t from = -1, arg = -1;
    if (shell::practice_chess_bot_choice(1, &from, &arg) == 0) return false;
    *out = {from, arg % 64, arg / 64};
    return true;
}

// Replies taken in turn from a list (the page's moves).
Replier listed_replies(const std::vector<Move> &replies) {
    auto next = std::make_shared<size_t>(0);
    return [replies, next](Move *out) {
        if (*next >= replies.size()) return false;
        *out = replies[(*next)++];
        return true;
    };
}

std::vector<Move> moves(const std::vector<std::string> &names) {
    std::vector<Move> out;
    for (const std::string &name : names) out.push_back(named(name));
    return out;
}

// The host plays the steps by clicks, a piece then its target (then, for a
// promotion, the piece in the picker), and waits after each for the board
// as it must then be, with the host to move again. After the last comes
// `last_screen`.
void host_plays(DesktopRun &run, const std::vector<HostStep> &steps, const ScreenCheck &last_screen,
                const std::string &last_name, const ChildProcess *page = nullptr) {
    const auto notes = [&] { return (page != nullptr ? page->log() : std::string()) + run.report(); };
    for (size_t i = 0; i < steps.size(); ++i) {
        const HostStep &step = steps[i];
        const std::string name =
            "move " + std::to_string(i + 1) + " " + std::to_string(step.move.from) + "-" + std::to_string(step.move.to);
        ASSERT_TRUE(run.click(square_centre(step.move.from))) << name << "\n" << notes();
        ASSERT_TRUE(run.wait_for_screen(name + " chosen", frame_on(step.move.from))) << notes();
        ASSERT_TRUE(run.click(square_centre(step.move.to))) << name << "\n" << notes();
        if (step.move.promotion != 0) {
            ASSERT_TRUE(run.wait_for_screen(name + " picker", promotion_picker)) << notes();
            ASSERT_TRUE(run.click(promotion_centre(step.move.promotion))) << name << "\n" << notes();
        }
        if (i + 1 == steps.size()) break;
        const ScreenCheck board = chess_board_shows(step.board_after_reply);
        ASSERT_TRUE(run.wait_for_screen(name, [&](const Screen &s) { return board(s) && chess_host_to_move(s); }))
            << notes();
    }
    ASSERT_TRUE(run.wait_for_screen(last_name, last_screen)) << notes();
}

// The practice game: the host's moves and the bot's replies.
const std::vector<std::string> kPracticeHost = {"b1a3", "h2h3", "g1h3", "a1b1", "c2d3", "d1a4", "a4g4", "g4c8"};
const std::vector<std::string> kPracticeBot = {"d7d5", "c8h3", "d5d4", "d4d3", "d8d3", "c7c6", "d3b1"};

TEST(DesktopChess, PractiseAMateByClicksAgainstTheBot) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    const std::vector<HostStep> steps = play_out(moves(kPracticeHost), bot_reply);
    ASSERT_EQ(steps.size(), kPracticeHost.size()) << "the rules refused the host's move " << steps.size() + 1;
    // The bot answers as its table says, and the last move mates.
    for (size_t i = 0; i < kPracticeBot.size(); ++i) {
        const Move want = named(kPracticeBot[i]);
        EXPECT_TRUE(steps[i].replied && steps[i].reply.from == want.from && steps[i].reply.to == want.to)
            << "reply " << i + 1 << " " << steps[i].reply.from << "-" << steps[i].reply.to;
    }
    EXPECT_FALSE(steps.back().replied);
    EXPECT_EQ(chess_phase, 2);
    EXPECT_EQ(chess_winner_seat, 0);
    ASSERT_FALSE(HasFailure());

    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(open_practice_tile(run, kChessTile));
    ASSERT_TRUE(run.wait_for_screen("chess start", chess_start_position)) << run.report();
    ASSERT_NO_FATAL_FAILURE(host_plays(run, steps, host_win_results, "host mated"));
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// The room's games: the host's moves and the page's (black's).
const std::vector<std::string> kRoomHost = {"e2e4", "e4e5", "e5d6", "d6c7", "c7b8q"};
const std::vector<std::string> kRoomPage = {"g8f6", "d7d5", "e7e6", "f8e7", "e8g8"};
const std::vector<std::string> kFoolsHost = {"f2f3", "g2g4"};
const std::vector<std::string> kFoolsPage = {"e7e5", "d8h4"};

constexpr const char *kPagePlayer = "chess_phone_page.mjs";

// From the catalog to a fresh chess board through the pregame card.
void host_starts_chess(DesktopRun &run, const ChildProcess &page, const std::string &name) {
    ASSERT_TRUE(run.click(catalog_tile_centre(kChessTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen(name + " pregame", pregame_ready(catalog_card_colour(kGameChess)))) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen(name, chess_start_position)) << page.log() << run.report();
}

// The page's moves as its player takes them ("62-45,51-35,...").
std::string page_moves(const std::vector<HostStep> &steps) {
    std::string out;
    for (const HostStep &step : steps) {
        if (step.replied) out += std::to_string(step.reply.from) + "-" + std::to_string(step.reply.to) + ",";
    }
    return out;
}

// The page plays black, seat 1, of a hosted room: the first game up to
// black's castling after the host's promotion, then, after the host has gone
// back to the lobby and started chess again, the second, which the page
// mates. Before each of its moves the page shows the board as the host's
// move left it; at the end its win. Its screenshots (after the promotion and
// at the end) go beside the run's captures, named phone-page-*.png.
TEST(DesktopChess, ThePhonePagePlaysBlackAgainstTheHostsClicks) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, kPagePlayer);
    const std::vector<HostStep> first = play_out(moves(kRoomHost), listed_replies(moves(kRoomPage)));
    ASSERT_EQ(first.size(), kRoomHost.size()) << "the rules refused the host's move " << first.size() + 1;
    ASSERT_TRUE(first.back().replied);
    EXPECT_EQ(first.back().board_after_reply.substr(56), "rQbq.rk.") << "black castled";
    EXPECT_EQ(first[4].board[57], 'Q') << "the pawn became a queen on b8";
    const std::vector<HostStep> second = play_out(moves(kFoolsHost), listed_replies(moves(kFoolsPage)));
    ASSERT_EQ(second.size(), kFoolsHost.size());
    EXPECT_EQ(chess_phase, 2);
    EXPECT_EQ(chess_winner_seat, 1);
    const std::string mated = board_letters();
    ASSERT_FALSE(HasFailure());

    const std::string page_steps = page_moves(first) + "shoot:castled,next," + page_moves(second) + "over,shoot:over";
    DesktopRun run;
    ChildProcess page;
    ASSERT_NO_FATAL_FAILURE(open_room_with_page(run, page, *player, page_steps));
    ASSERT_NO_FATAL_FAILURE(host_starts_chess(run, page, "game"));

    // The first game, to black's castling: the host to move again.
    const ScreenCheck castled = chess_board_shows(first.back().board_after_reply);
    ASSERT_NO_FATAL_FAILURE(host_plays(
        run, first, [&](const Screen &s) { return castled(s) && chess_host_to_move(s); }, "black castled", &page));

    // Back to the lobby mid-game, and chess again.
    ASSERT_TRUE(run.click(kShellBackButton)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave dialog", leave_game_dialog)) << run.report();
    ASSERT_TRUE(run.click(kDialogLeave)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("catalog again", catalog_screen)) << page.log() << run.report();
    ASSERT_NO_FATAL_FAILURE(host_starts_chess(run, page, "next game"));
    ASSERT_NO_FATAL_FAILURE(host_plays(run, second, host_loss_results, "host mated", &page));

    // Before each of its moves the page showed the host's.
    int reply = 0;
    for (const std::vector<HostStep> *game : {&first, &second}) {
        for (const HostStep &step : *game) {
            const std::string seen = wait_for_page_line(page, "step saw board=", reply, kStepLimit);
            EXPECT_EQ(seen.substr(0, seen.find(' ', 15)), "step saw board=" + step.board) << "reply " << reply << "\n"
                                                                                          << page.log();
            ++reply;
        }
    }
    EXPECT_NE(page.log().find("step next game seat=1"), std::string::npos) << page.log();
    const std::string round = wait_for_page_line(page, "round {", 0, kStepLimit);
    for (const std::string &text :
         {std::string("\"seat\":\"1\""), std::string("\"status\":\"won\""), "\"board\":\"" + mated + "\"",
          std::string("\"check\":\"1\""), std::string("\"winner\":\"1\""), std::string("\"result\":\"won\""),
          std::string("\"errors\":[]"), std::string("You won!")}) {
        EXPECT_NE(round.find(text), std::string::npos) << text << " in " << round << "\n" << page.log();
    }
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
