// The host's top-bar banner, its side panel and the players' cards tell one
// story of a board game, frame by frame, as the render entry draws them:
// while a move plays out all three name the same turn, the game's end shows
// on all three at once, no panel under "Game over" offers a move, and no
// frame names the host's turn while the game would refuse the host a move.
// Played through the guest's tick in a fake room with the host and a
// friend: checkers' captures, a double jump and the winning captures of
// either side, chess's quick replies and the mates of either side, and
// tic-tac-toe's refused tap just before the friend's winning mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/practice.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "shell/fake_room.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using namespace board_games;

// What a text of the banner or the panel says of the game: whose turn it
// names, that the game is over, or nothing of either.
enum Named : int32_t { kNothing = -2, kOver = -1, kHostNamed = 0, kFriendNamed = 1 };

Named banner_names(const std::string &text) {
    if (text == "Your turn") return kHostNamed;
    if (text == "Friend's turn" || text == "Bot's turn") return kFriendNamed;
    if (text == "Game over") return kOver;
    return kNothing;
}

// The panel's status titles. A title that asks the host to act names the
// host; one that answers the host's tap (pending, refused) names no turn,
// yet it is no end either.
Named panel_names(const std::string &text) {
    static const std::set<std::string> host = {"Pick a piece",     "Pick a square",     "Keep jumping!",
                                               "You must capture", "Promote your pawn", "Tap an empty square"};
    static const std::set<std::string> other = {"Friend is moving", "Friend is choosing", "Bot is moving"};
    static const std::set<std::string> over = {"Game over", "Round over", "Checkmate!"};
    if (host.count(text) != 0) return kHostNamed;
    if (other.count(text) != 0) return kFriendNamed;
    if (over.count(text) != 0) return kOver;
    return kNothing;
}

bool panel_title(const std::string &text) {
    static const std::set<std::string> others = {"Placing your mark", "Try another square", "Check!", "New round!"};
    return panel_names(text) != kNothing || others.count(text) != 0;
}

// Whether the game would take a move of the host's now.
bool host_may_move(void) {
    switch (selected_game) {
        case 1:
            return tic_tac_toe::phase == 1 && tic_tac_toe::current_seat == 0;
        case 4:
            return checkers_phase == 1 && checkers_current_seat == 0;
        case 9:
            return chess_phase == 1 && chess_current_seat == 0;
        default:
            return false;
    }
}

class ShownState : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        room_.install();
        open_test_room(2);
        entry_navigation::route = 1;
        shell::terminal_flow_reset();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        RenderPixelsTest::TearDown();
    }

    // The room's lobby long past its friend's arrival, and the game started.
    void start(int32_t game) {
        host_lobby_state::phase = 4;
        host_lobby_state::guest_seen = 1;
        host_lobby_state::guest_connected = 1;
        host_lobby_state::catalog_transitioned = 1;
        app_start_game(game);
        ASSERT_EQ(app::game_started, 1);
    }

    // The players' card the kit rings in gold (seat 0 the host's, on the
    // left panel's first row), or kOver when neither is.
    static Named lit_card(void) {
        int32_t lit = 0;
        Named named = kOver;
        for (int32_t seat = 0; seat < 2; ++seat) {
            float top = 236.0f + 104.0f * static_cast<float>(seat);
            for (const EmittedRect &r : rects()) {
                if (r.x < 440 && r.y >= top - 6 && r.y < top + 94 && has_palette_colour(r.r, r.g, r.b, 5)) {
                    lit += 1;
                    named = seat == 0 ? kHostNamed : kFriendNamed;
                    break;
                }
            }
        }
        EXPECT_LE(lit, 1);
        return named;
    }

    // One tick and the frame it renders: what the banner and the panel's
    // status title say and whose card is lit, checked against each other
    // and against the game.
    struct Frame {
        Named banner, panel, card;
        std::string banner_text, panel_text;
    };
    Frame tick_and_look(const char *when) {
        app_tick();
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        EXPECT_EQ(guest_entry_render(), 0);
        Frame frame{kNothing, kNothing, lit_card(), "", ""};
        for (const EmittedText &t : texts()) {
            bool in_banner = t.y < 112 && t.x >= 740 && t.x < 1260;
            bool in_panel = t.y >= 112 && t.x >= 1560;
            if (in_banner && banner_names(t.text) != kNothing) frame.banner = banner_names(t.text), frame.banner_text = t.text;
            if (in_panel && panel_title(t.text)) frame.panel = panel_names(t.text), frame.panel_text = t.text;
        }
        std::string seen = std::string(when) + " at frame " + std::to_string(frames_) + ": banner \"" +
                           frame.banner_text + "\", panel \"" + frame.panel_text + "\", card " +
                           std::to_string(frame.card);
        EXPECT_NE(frame.banner, kNothing) << seen;
        EXPECT_FALSE(frame.panel_text.empty()) << seen;
        // Under "Game over" the panel says the game is over too; during play
        // a panel that names a turn names the banner's.
        if (frame.banner == kOver || frame.panel != kNothing) {
            EXPECT_EQ(frame.banner, frame.panel) << seen;
        }
        // The card lit is the seat the banner names; none at the end.
        EXPECT_EQ(frame.card, frame.banner) << seen;
        // Nothing invites the host to move while the game would refuse it.
        if (frame.banner == kHostNamed || frame.panel == kHostNamed) {
            EXPECT_TRUE(host_may_move()) << seen;
        }
        // Once shown, the end stays: no frame after it plays on.
        if (over_shown_) {
            EXPECT_EQ(frame.banner, kOver) << seen;
        }
        over_shown_ = over_shown_ || frame.banner == kOver;
        named_.insert(frame.panel);
        panel_texts_.insert(frame.panel_text);
        ++frames_;
        return frame;
    }
    // Frames until the presentation has played everything out and the card
    // (at an end) has come; a bound keeps a fault from looping.
    void look_until_settled(const char *when) {
        for (int32_t tick = 0; tick < 400; ++tick) {
            tick_and_look(when);
            bool settled = app_selected_game_presentation_settled() != 0;
            bool card_due = shell::terminal_flow_is_open() == 0 || shell::game_shell_results_card_shown() != 0;
            if (settled && card_due) return;
        }
        ADD_FAILURE() << when << ": never settled";
    }

    void fools_mate(bool mate_at_once);
    void winning_checkers_capture(std::initializer_list<std::pair<int32_t, int32_t>> pieces, int32_t seat,
                                  int32_t from, int32_t to, Frame *sliding);

    FakeRoom room_;
    bool over_shown_ = false;
    int32_t frames_ = 0;
    std::set<Named> named_;
    std::set<std::string> panel_texts_;
};

void set_checkers_board(std::initializer_list<std::pair<int32_t, int32_t>> pieces) {
    for (int32_t &square : checkers_board) square = 0;
    checkers_piece_counts[0] = checkers_piece_counts[1] = 0;
    for (auto [square, code] : pieces) {
        checkers_board[square] = code;
        checkers_piece_counts[checkers_piece_side(code)] += 1;
    }
}

// The host's man on 22 jumps the friend's on 17 to 13 and the friend's man
// on 0 steps on; then the host steps from 31 and the friend answers at once,
// while that step still slides.
TEST_F(ShownState, CheckersCapturesNameOneTurnOnBannerAndPanel) {
    start(4);
    set_checkers_board({{22, 1}, {31, 1}, {17, 3}, {0, 3}});
    checkers_present_reset();  // the next tick shows this board at once
    tick_and_look("set out");

    ASSERT_EQ(shell::session_seat_checkers_move(0, 22, 13), 0);
    look_until_settled("the host's capture");
    ASSERT_EQ(shell::session_seat_checkers_move(1, 0, 5), 0);
    look_until_settled("the friend's step");

    ASSERT_EQ(shell::session_seat_checkers_move(0, 31, 27), 0);
    tick_and_look("the host's step, just sent");
    ASSERT_EQ(shell::session_seat_checkers_move(1, 5, 9), 0);
    look_until_settled("the friend's answer while the host's step plays");

    EXPECT_TRUE(named_.count(kHostNamed) != 0 && named_.count(kFriendNamed) != 0);
    EXPECT_FALSE(over_shown_);
}

// The host's man on 26 jumps to 17 and must jump on to 8: the game's turn
// stays the host's through both jumps, then passes to the friend.
TEST_F(ShownState, CheckersDoubleJumpKeepsTheHostsTurnUntilItsEnd) {
    start(4);
    set_checkers_board({{26, 1}, {22, 3}, {13, 3}, {0, 3}});
    checkers_present_reset();
    tick_and_look("set out");

    ASSERT_EQ(shell::session_seat_checkers_move(0, 26, 17), 0);
    ASSERT_EQ(checkers_forced_piece, 17);
    look_until_settled("the first jump");
    ASSERT_EQ(shell::session_seat_checkers_move(0, 17, 8), 0);
    ASSERT_EQ(checkers_current_seat, 1);
    Frame second = tick_and_look("the second jump, sliding");
    EXPECT_EQ(second.banner_text, "Friend's turn");
    look_until_settled("the second jump");
    EXPECT_FALSE(over_shown_);
}

// A checkers board with one seat to move, whose jump takes the other's last
// piece: the first frame of the capture, and the frames until it has
// played and the card has come.
void ShownState::winning_checkers_capture(std::initializer_list<std::pair<int32_t, int32_t>> pieces, int32_t seat,
                                          int32_t from, int32_t to, Frame *sliding) {
    start(4);
    set_checkers_board(pieces);
    checkers_current_seat = seat;
    checkers_present_reset();
    tick_and_look("set out");

    ASSERT_EQ(shell::session_seat_checkers_move(seat, from, to), 0);
    ASSERT_EQ(checkers_phase, 2);
    *sliding = tick_and_look("the winning capture, sliding");
    // Saved to be looked at: the capture sliding, then the card shown.
    draw_and_save(seat == 0 ? "shown-state-checkers-winning-capture" : "shown-state-checkers-losing-capture");
    EXPECT_EQ(shell::game_shell_results_card_shown(), 0);
    look_until_settled("the winning capture");
    EXPECT_TRUE(over_shown_);
}

// The host's last jump takes the friend's last piece: the game is over the
// moment the host has moved, and every part of the screen says so while
// the capture plays out; the result card waits until it has.
TEST_F(ShownState, CheckersHostsWinningCaptureShowsTheEndAsItPlays) {
    Frame sliding{};
    ASSERT_NO_FATAL_FAILURE(winning_checkers_capture({{22, 1}, {17, 3}}, 0, 22, 13, &sliding));
    EXPECT_EQ(sliding.banner_text, "Game over");
    draw_and_save("shown-state-checkers-won");
}

// The friend's man on 9 jumps the host's last man on 13 to 16: the friend
// stays named while its capture plays, and the end shows after it.
TEST_F(ShownState, CheckersFriendsWinningCaptureEndsOnceItHasPlayed) {
    Frame sliding{};
    ASSERT_NO_FATAL_FAILURE(winning_checkers_capture({{13, 1}, {9, 3}}, 1, 9, 16, &sliding));
    EXPECT_EQ(sliding.banner_text, "Friend's turn");
}

// Squares of the white (host) and black (friend) pieces of the shortest
// mate: f2, f3, g2, g4 and e7, e5, d8, h4.
enum ChessSquare : int32_t { kF2 = 13, kF3 = 21, kG2 = 14, kG4 = 30, kE7 = 52, kE5 = 36, kD8 = 59, kH4 = 31 };

// The shortest mate, the friend's replies coming in the tick after the
// host's moves or once they have played. Only the mate checks: no frame
// says "Check!", since no position shown has a king in check but the last.
void ShownState::fools_mate(bool mate_at_once) {
    start(9);
    tick_and_look("the start");

    // The friend answers in the tick after the host's move, while it slides.
    ASSERT_EQ(shell::session_seat_chess_move(0, kF2, kF3), 0);
    tick_and_look("the host's move, just sent");
    ASSERT_EQ(shell::session_seat_chess_move(1, kE7, kE5), 0);
    look_until_settled("the friend's quick reply");

    ASSERT_EQ(shell::session_seat_chess_move(0, kG2, kG4), 0);
    if (mate_at_once) {
        tick_and_look("the host's move, just sent");
    } else {
        look_until_settled("the host's move");
    }
    ASSERT_EQ(shell::session_seat_chess_move(1, kD8, kH4), 0);
    ASSERT_EQ(chess_phase, 2);
    look_until_settled("the friend's mate");

    EXPECT_TRUE(over_shown_);
    EXPECT_EQ(panel_texts_.count("Checkmate!"), 1u);
    EXPECT_EQ(panel_texts_.count("Check!"), 0u);
    EXPECT_TRUE(named_.count(kHostNamed) != 0 && named_.count(kFriendNamed) != 0);
}

TEST_F(ShownState, ChessRepliesAndMateNameOneTurnOnBannerAndPanel) {
    fools_mate(false);
}

TEST_F(ShownState, ChessMateComingWhileTheHostsMovePlaysShowsNoCheckBeforeIt) {
    fools_mate(true);
}

// The host's queen mates on the third move: the end shows from the mating
// move's first frame, "Checkmate!" while it plays and "Game over" after.
enum HostMateSquare : int32_t { kD1 = 3, kD2 = 11, kD4 = 27, kE2 = 12, kE4 = 28, kF7 = 53, kF6 = 45,
                                kG7 = 54, kG5 = 38, kH5 = 39 };

TEST_F(ShownState, ChessHostsMateShowsTheEndAsItPlays) {
    start(9);
    tick_and_look("the start");
    for (auto [seat, from, to] : {std::tuple{0, kE2, kE4}, {1, kG7, kG5}, {0, kD2, kD4}, {1, kF7, kF6}}) {
        ASSERT_EQ(shell::session_seat_chess_move(seat, from, to), 0);
        look_until_settled("an opening move");
    }
    ASSERT_EQ(shell::session_seat_chess_move(0, kD1, kH5), 0);
    ASSERT_EQ(chess_phase, 2);
    Frame sliding = tick_and_look("the host's mate, sliding");
    draw_and_save("shown-state-chess-host-mates");
    EXPECT_EQ(sliding.banner_text, "Game over");
    EXPECT_EQ(sliding.panel_text, "Checkmate!");
    look_until_settled("the host's mate");
    EXPECT_TRUE(over_shown_);
    EXPECT_EQ(panel_texts_.count("Game over"), 1u);
}

// Practice: the bot answers the host's move by itself, once the host's move
// has played out or in the very tick the presentation takes it. Its move
// shows it to move from the frame the rules take it until it has played,
// and the host's turn after it: the banner never names the host and then
// the bot again without a move of the host's between. Both moves play, and
// the board shown at the end is the game's.
TEST_F(ShownState, PracticeBotsMoveNamesTheBotUntilItHasPlayed) {
    struct Case {
        int32_t game;
        int32_t (*host_moves)(void);
        int32_t (*moves_made)(void);
        bool (*shows_the_games_board)(void);
    };
    const Case games[] = {
        {4, [] { return shell::session_seat_checkers_move(0, 21, 17); }, [] { return checkers_event_sequence; },
         [] { return std::equal(checkers_board, checkers_board + 32, checkers_present_board); }},
        {9, [] { return shell::session_seat_chess_move(0, kE2, kE4); }, [] { return chess_ply_count; },
         [] { return std::equal(chess_board, chess_board + 64, chess_present_board); }},
    };
    // The bot's clock acts when it comes round to 0: in 30 ticks, long after
    // the host's move has played, or in the next tick, with it.
    for (int32_t clock : {0, 29}) {
        for (const Case &c : games) {
            SCOPED_TRACE("game " + std::to_string(c.game) + ", bot's clock at " + std::to_string(clock));
            entry_navigation::route = 4;
            shell::practice_enter();
            app_start_game(c.game);
            ASSERT_EQ(app::game_started, 1);
            over_shown_ = false;
            tick_and_look("the start");
            ASSERT_EQ(c.host_moves(), 0);
            practice_ticks = clock;
            // Frames until the bot has moved, then two seconds of the game's
            // ticks, far longer than its move takes to play.
            std::vector<Named> banners;
            int32_t after_answer = 0;
            for (int32_t tick = 0; tick < 600 && after_answer < 120; ++tick) {
                Frame frame = tick_and_look("the bot's answer");
                if (banners.empty() || banners.back() != frame.banner) banners.push_back(frame.banner);
                if (c.moves_made() == 2) after_answer += 1;
            }
            ASSERT_EQ(c.moves_made(), 2);
            EXPECT_EQ(app_selected_game_presentation_settled(), 1);
            EXPECT_EQ(banners, (std::vector<Named>{kFriendNamed, kHostNamed}));
            EXPECT_TRUE(c.shows_the_games_board());
            shell::practice_exit();
        }
    }
}

// The host taps while the friend is to move; the tap is refused, and the
// friend's winning mark comes while the refusal still shows.
TEST_F(ShownState, TicTacToeRefusedTapGivesWayToTheEnd) {
    start(1);
    tick_and_look("the start");
    for (auto [seat, cell] : {std::pair{0, 0}, {1, 4}, {0, 8}, {1, 2}, {0, 1}}) {
        ASSERT_EQ(shell::session_seat_place_ttt_cell(seat, cell), 0);
        look_until_settled("a mark");
    }
    // Cell 5's centre: the board's grid starts at its left and top, cells 220.
    float x = static_cast<float>(board_games::ttt_board_left()) + 2 * 220 + 110;
    float y = static_cast<float>(board_games::ttt_board_top()) + 220 + 110;
    host_pointer_frame(x, y, true, true, false);
    tick_and_look("the host's press, the friend to move");
    host_pointer_frame(x, y, false, false, true);
    Frame refused = tick_and_look("the host's tap refused");
    host_pointer_frame(x, y, false, false, false);
    EXPECT_EQ(refused.panel_text, "Try another square");

    ASSERT_EQ(shell::session_seat_place_ttt_cell(1, 6), 0);
    ASSERT_EQ(tic_tac_toe::phase, 2);
    look_until_settled("the friend's winning mark");
    EXPECT_TRUE(over_shown_);
}

}  // namespace
}  // namespace guest_test
