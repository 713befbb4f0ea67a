// The host's top-bar banner and its side panel tell one story of a board
// game, frame by frame, as the render entry draws them: while a move plays
// out both name the same turn, the game's end shows on both at once, and no
// panel under "Game over" offers a move. Played through the guest's tick in
// a fake room with the host and a friend: checkers' captures and its
// winning capture, chess's quick replies and its checkmate, and
// tic-tac-toe's refused tap just before the friend's winning mark.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/core/app.h"
#include "guest/core/app_selected_game.h"
#include "guest/core/app_start.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_entries.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/shell/game_shell.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/terminal_flow.h"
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
    if (text == "Friend's turn") return kFriendNamed;
    if (text == "Game over") return kOver;
    return kNothing;
}

// The panel's status titles. A title that asks the host to act names the
// host; one that answers the host's tap (pending, refused) names no turn,
// yet it is no end either.
Named panel_names(const std::string &text) {
    static const std::set<std::string> host = {"Pick a piece",     "Pick a square",     "Keep jumping!",
                                               "You must capture", "Promote your pawn", "Tap an empty square"};
    static const std::set<std::string> other = {"Friend is moving", "Friend is choosing"};
    static const std::set<std::string> over = {"Game over", "Round over"};
    if (host.count(text) != 0) return kHostNamed;
    if (other.count(text) != 0) return kFriendNamed;
    if (over.count(text) != 0) return kOver;
    return kNothing;
}

bool panel_title(const std::string &text) {
    static const std::set<std::string> others = {"Placing your mark", "Try another square", "Check!", "Checkmate!",
                                                 "New round!"};
    return panel_names(text) != kNothing || others.count(text) != 0;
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

    // One tick and the frame it renders: what the banner and the panel's
    // status title say, checked against each other.
    struct Frame {
        Named banner, panel;
        std::string banner_text, panel_text;
    };
    Frame tick_and_look(const char *when) {
        app_tick();
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        EXPECT_EQ(guest_entry_render(), 0);
        Frame frame{kNothing, kNothing, "", ""};
        for (const EmittedText &t : texts()) {
            bool in_banner = t.y < 112 && t.x >= 740 && t.x < 1260;
            bool in_panel = t.y >= 112 && t.x >= 1560;
            if (in_banner && banner_names(t.text) != kNothing) frame.banner = banner_names(t.text), frame.banner_text = t.text;
            if (in_panel && panel_title(t.text)) frame.panel = panel_names(t.text), frame.panel_text = t.text;
        }
        std::string seen = std::string(when) + " at frame " + std::to_string(frames_) + ": banner \"" +
                           frame.banner_text + "\", panel \"" + frame.panel_text + "\"";
        EXPECT_NE(frame.banner, kNothing) << seen;
        EXPECT_FALSE(frame.panel_text.empty()) << seen;
        // Under "Game over" the panel says the game is over too; during play
        // a panel that names a turn names the banner's.
        if (frame.banner == kOver || frame.panel != kNothing) {
            EXPECT_EQ(frame.banner, frame.panel) << seen;
        }
        // Once shown, the end stays: no frame after it plays on.
        if (over_shown_) {
            EXPECT_EQ(frame.banner, kOver) << seen;
        }
        over_shown_ = over_shown_ || frame.banner == kOver;
        named_.insert(frame.panel);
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

    FakeRoom room_;
    bool over_shown_ = false;
    int32_t frames_ = 0;
    std::set<Named> named_;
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

TEST_F(ShownState, CheckersWinningCaptureEndsOnBannerAndPanelAtOnce) {
    start(4);
    set_checkers_board({{22, 1}, {17, 3}});
    checkers_present_reset();
    tick_and_look("set out");

    ASSERT_EQ(shell::session_seat_checkers_move(0, 22, 13), 0);
    ASSERT_EQ(checkers_phase, 2);
    // Saved to be looked at: the capture sliding, then the end shown.
    Frame sliding = tick_and_look("the winning capture, sliding");
    draw_and_save("shown-state-checkers-winning-capture");
    EXPECT_EQ(sliding.banner_text, "Your turn");
    look_until_settled("the winning capture");
    draw_and_save("shown-state-checkers-won");
    EXPECT_TRUE(over_shown_);
    EXPECT_TRUE(named_.count(kHostNamed) != 0);  // the capture played before the end showed
}

// Squares of the white (host) and black (friend) pieces of the shortest
// mate: f2, f3, g2, g4 and e7, e5, d8, h4.
enum ChessSquare : int32_t { kF2 = 13, kF3 = 21, kG2 = 14, kG4 = 30, kE7 = 52, kE5 = 36, kD8 = 59, kH4 = 31 };

TEST_F(ShownState, ChessRepliesAndMateNameOneTurnOnBannerAndPanel) {
    start(9);
    tick_and_look("the start");

    // The friend answers in the tick after the host's move, while it slides.
    ASSERT_EQ(shell::session_seat_chess_move(0, kF2, kF3), 0);
    tick_and_look("the host's move, just sent");
    ASSERT_EQ(shell::session_seat_chess_move(1, kE7, kE5), 0);
    look_until_settled("the friend's quick reply");

    ASSERT_EQ(shell::session_seat_chess_move(0, kG2, kG4), 0);
    look_until_settled("the host's move");
    ASSERT_EQ(shell::session_seat_chess_move(1, kD8, kH4), 0);
    ASSERT_EQ(chess_phase, 2);
    look_until_settled("the friend's mate");

    EXPECT_TRUE(over_shown_);
    EXPECT_TRUE(named_.count(kHostNamed) != 0 && named_.count(kFriendNamed) != 0);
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
