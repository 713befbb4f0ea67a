// The host seat's own play: selections kept or dropped, the sketch pen, the
// maze latch, catalog taps and the board games' tap sequences.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/host_lobby.h"
#include "guest/stage/recovery_flow.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

class AppHostSeatInput : public GuestCoreTest {
protected:
    // Nothing selected, as the main entry leaves it.
    void SetUp() override {
        GuestCoreTest::SetUp();
        app::checkers_selected_from = -1;
        app::chess_selected_from = -1;
        app::chess_pending_from = -1;
        app::chess_pending_to = -1;
        app::sketch_last_coord = -1;
    }
    void pointer(float x, float y, bool down, bool released) { host_pointer_at(x, y, down, false, released); }
    void tap() { tap_at(500, 500); }
    // A quick tap: pressed and released within one tick.
    void tap_at(float x, float y) {
        host_pointer_at(x, y, false, true, true);
        app_host_seat_input();
    }
    // A room playing chess with white, the host, to move; the game's row
    // records the moves and refuses them (7).
    static void host_to_move_in_chess(void) {
        open_test_room(2);
        install_move_recorder(9, 7);
        app::lobby = 2;
        selected_game = 9;
        chess_phase = 1;
        chess_current_seat = 0;
    }
    // A move as the game's row received it.
    struct Move {
        int32_t game_id, seat, arg0, arg1;
        bool operator==(const Move &) const = default;
    };
    static std::vector<Move> moves() {
        std::vector<Move> seen;
        for (const shell::GameCommand &c : race_log().moves) seen.push_back({c.game_id, c.seat, c.arg0, c.arg1});
        return seen;
    }
};

// The moves reach the game's row of the game contract, whose moves are
// recorded here and refused (7). The taps land on the real board (e7, then
// e8) and on the picker's second piece, the bishop.
TEST_F(AppHostSeatInput, ChessPromotionOpensThePickerThenSendsThePiece) {
    host_to_move_in_chess();
    chess_board[52] = 1;  // a white pawn on e7
    auto tap_at = [this](float x, float y) {
        pointer(x, y, false, true);
        app_host_seat_input();
    };
    tap_at(648 + 88 * 4 + 44, 152 + 88 * 1 + 44);
    EXPECT_EQ(app::chess_selected_from, 52);
    tap_at(648 + 88 * 4 + 44, 152 + 44);
    EXPECT_EQ(app::chess_pending_promotion, 1);
    EXPECT_EQ(app::chess_pending_to, 60);
    EXPECT_TRUE(race_log().moves.empty());
    tap_at(1000, 500);  // off the picker: nothing changes
    EXPECT_EQ(app::chess_pending_promotion, 1);
    EXPECT_TRUE(race_log().moves.empty());
    tap_at(1770 + 75, 472 + 75);
    EXPECT_EQ(moves(), (std::vector<Move>{{9, 0, 52, 60 + 128}}));
    EXPECT_EQ(app::last_result, 7);
    EXPECT_EQ(app::chess_pending_promotion, 0);
    EXPECT_EQ(app::chess_pending_to, -1);
    EXPECT_EQ(app::chess_selected_from, -1);
    EXPECT_EQ(chess_present_has_identity, 0);  // nothing is pushed for a refused move
}

// Only a piece of the host's own side can be picked: a tap on an empty
// square or on a black piece leaves nothing selected (no "Pick a square"
// without a move to show).
TEST_F(AppHostSeatInput, ChessPicksOnlyTheHostsOwnPiece) {
    host_to_move_in_chess();
    chess_board[28] = 0;   // e4 empty
    chess_board[36] = 7;   // a black pawn on e5
    chess_board[12] = 1;   // a white pawn on e2
    auto square_at = [](int32_t square) {
        return std::pair<float, float>{648 + 88 * (square % 8) + 44, 152 + 88 * (7 - square / 8) + 44};
    };
    for (int32_t square : {28, 36}) {
        auto [x, y] = square_at(square);
        tap_at(x, y);
        EXPECT_EQ(app::chess_selected_from, -1) << square;
    }
    auto [x, y] = square_at(12);
    tap_at(x, y);
    EXPECT_EQ(app::chess_selected_from, 12);
    EXPECT_TRUE(race_log().moves.empty());
}

// Design positions inside squares 9 (row 2, column 3) and 13 (row 3,
// column 2) of checkers' board, whose squares start at (648, 152).
constexpr float kSquare9X = 648 + 88 * 3 + 44, kSquare9Y = 152 + 88 * 2 + 44;
constexpr float kSquare13X = 648 + 88 * 2 + 44, kSquare13Y = 152 + 88 * 3 + 44;

TEST_F(AppHostSeatInput, CheckersSecondTapClearsWhateverTheResult) {
    open_test_room(2);
    install_move_recorder(4, 7);
    app::lobby = 2;
    selected_game = 4;
    checkers_phase = 1;
    checkers_current_seat = 0;
    checkers_forced_piece = -1;
    // Refused by the game (7), then by the session: the host's seat is away (3).
    for (int32_t result : {7, 3}) {
        race_log().moves.clear();
        session::seats::connected[0] = result == 3 ? 0 : 1;
        tap_at(kSquare9X, kSquare9Y);
        EXPECT_EQ(app::checkers_selected_from, 9);
        tap_at(kSquare13X, kSquare13Y);
        if (result == 7) {
            EXPECT_EQ(moves(), (std::vector<Move>{{4, 0, 9, 13}}));
        }
        if (result == 3) {
            EXPECT_TRUE(moves().empty());  // the session refused it first
        }
        EXPECT_EQ(app::checkers_selected_from, -1) << result;
        EXPECT_EQ(app::last_result, result);
    }
    checkers_forced_piece = 21;
    pointer(0, 0, false, false);
    app_host_seat_input();
    EXPECT_EQ(app::checkers_selected_from, 21);
    checkers_current_seat = 1;
    app_host_seat_input();
    EXPECT_EQ(app::checkers_selected_from, -1);
}

// A shot the game refuses never comes back to be played: the host's next
// press on Fire must still send, rather than wait for it for ever. The row
// refuses every shot (7); the host to fire, with a sea to pick from.
TEST_F(AppHostSeatInput, NavalRefusedShotLetsTheNextShotFire) {
    open_test_room(2);
    install_move_recorder(5, 7);
    app::lobby = 2;
    selected_game = 5;
    naval_phase = 1;
    naval_current_seat = 0;
    naval_last_shot_sequence = 4;
    board_games::naval_present_reset();
    int32_t words[56] = {1, 3, 0, 0, -1, 12, 12, 12};
    words[51] = 1;
    int32_t ships[100];
    for (int32_t &id : ships) id = -1;
    board_games::naval_scene_load_words(words, 56, ships, 0, 0);
    tap_at(650 + 70 * 3 + 35, 154 + 70 * 2 + 35);  // D3
    EXPECT_EQ(naval_scene_selected_cell, 23);
    for (int32_t attempt = 1; attempt <= 2; ++attempt) {
        tap_at(1760, 770);  // Fire
        EXPECT_EQ(moves().size(), static_cast<size_t>(attempt));
        EXPECT_EQ(app::last_result, 7);
        EXPECT_EQ(naval_present_pending_cell, -1) << attempt;
        EXPECT_EQ(naval_present_pending_sequence, -1) << attempt;
        EXPECT_EQ(naval_present_stage, 0) << attempt;
    }
    EXPECT_EQ(moves(), (std::vector<Move>{{5, 0, 23, 0}, {5, 0, 23, 0}}));
}

// The pen on the real grid (cells of 27 from (568, 204)): cell 40 is column
// 8 of row 1, cell 41 the one to its right.
TEST_F(AppHostSeatInput, SketchSendsOnePointWhileThePenHoldsStill) {
    open_test_room(2);
    install_move_recorder(7, 7);
    app::lobby = 2;
    selected_game = 7;
    sketch_guess_phase = 1;
    sketch_guess_artist_seat = 0;
    const float row1 = 204 + 27 + 13.5f, cell40 = 568 + 8 * 27 + 2, cell41 = 568 + 9 * 27 + 20;
    pointer(cell40, row1, true, false);
    for (int i = 0; i < 3; i++) app_host_seat_input();
    pointer(cell40 + 20, row1 + 10, true, false);  // moved within the cell
    app_host_seat_input();
    EXPECT_EQ(moves(), (std::vector<Move>{{7, 0, 40, 1}}));
    pointer(cell41, row1, true, false);
    app_host_seat_input();
    EXPECT_EQ(moves().at(1), (Move{7, 0, 41, 0}));
    // Off the canvas and back while held: the stroke goes on.
    pointer(300, 300, true, false);
    app_host_seat_input();
    pointer(cell40, row1, true, false);
    app_host_seat_input();
    EXPECT_EQ(moves().at(2), (Move{7, 0, 40, 0}));
    // After a release a press in the same cell starts a new stroke.
    pointer(cell40, row1, false, false);
    app_host_seat_input();
    EXPECT_EQ(app::sketch_last_coord, -1);
    pointer(cell40, row1, true, false);
    app_host_seat_input();
    EXPECT_EQ(moves().at(3), (Move{7, 0, 40, 1}));
    EXPECT_EQ(moves().size(), 4u);
    // A dab pressed and released within one tick is a stroke of one point.
    pointer(cell41, row1, false, false);
    app_host_seat_input();
    host_pointer_at(cell41, row1, false, true, true);
    app_host_seat_input();
    EXPECT_EQ(moves().at(4), (Move{7, 0, 41, 1}));
    EXPECT_EQ(moves().size(), 5u);
}

TEST_F(AppHostSeatInput, MazeTapLatchesOutsidePlay) {
    app::lobby = 2;
    selected_game = 3;
    maze_phase = 2;
    tap_at(184, 792);  // the d-pad's down arm
    EXPECT_EQ(app::maze_latched_input, 3);
    tap_at(184, 680);  // the pad's middle: no direction, the latch stays
    EXPECT_EQ(app::maze_latched_input, 3);
    tap_at(1700, 700);  // the bomb button alone
    EXPECT_EQ(app::maze_latched_input, 8);
    tap_at(72, 624);  // then the left arm replaces it
    EXPECT_EQ(app::maze_latched_input, 4);
}

TEST_F(AppHostSeatInput, CatalogTileWithoutAGameStartsNothing) {
    app::lobby = 1;
    catalog_preview_page = 1;  // a page without games
    tap_at(600, 300);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(pregame_game_id, 0);
    // Page 0's tile 1 holds go fish, but with no registry built the catalog
    // refuses to open it.
    catalog_preview_page = 0;
    app::last_result = 0;
    tap_at(600, 300);
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(pregame_game_id, 0);
}

TEST_F(AppHostSeatInput, RecoveryRetryRecordsThePendingGeneration) {
    app::lobby = 4;
    selected_game = 5;
    shell::recovery_flow_open(10, 2);
    ASSERT_EQ(shell::recovery_flow_press(1), 1);
    pointer(1100, 600, false, true);  // released on the right button
    app_host_seat_input();
    EXPECT_GT(main_recovery_pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_generation, recovery_flow::pending_generation);
    EXPECT_EQ(recovery_flow::retry_wait_ticks, 15);
    EXPECT_EQ(main_recovery_pending_game, 5);
}

// The back button in the left corner of the host lobby's invite and of the
// room's catalog cancels the invite: the lobby's cancelled hold, then its
// teardown to the home screen. On a pregame card the same corner goes back
// to the catalog instead.
TEST_F(AppHostSeatInput, HostingBackButtonCancelsTheInvite) {
    struct Case {
        const char *screen;
        int32_t lobby, lobby_phase, pregame_game, ends_tick, phase_after, lobby_after;
    };
    const Case cases[] = {
        {"invite", 0, 1, 0, 1, 7, 0},
        {"invite, a friend dropped out", 0, 5, 0, 1, 7, 0},
        {"room catalog", 1, 4, 0, 1, 7, 0},
        {"pregame card", 1, 4, 1, 0, 4, 1},
    };
    for (const Case &c : cases) {
        shell::host_lobby_open_invite();
        entry_navigation::route = 1;
        set_connected_seats(c.lobby == 0 ? 1 : 2);
        host_lobby_state::phase = c.lobby_phase;
        app::lobby = c.lobby;
        pregame_game_id = c.pregame_game;
        host_pointer_at(84, 56, false, true, true);  // a click on the button
        EXPECT_EQ(app_host_seat_input(), c.ends_tick) << c.screen;
        EXPECT_EQ(host_lobby_state::phase, c.phase_after) << c.screen;
        EXPECT_EQ(app::lobby, c.lobby_after) << c.screen;
        EXPECT_EQ(pregame_game_id, 0) << c.screen;
    }
    // Just outside the button's right edge nothing is cancelled.
    shell::host_lobby_open_invite();
    app::lobby = 0;
    host_pointer_at(128, 56, false, true, true);
    EXPECT_EQ(app_host_seat_input(), 0);
    EXPECT_EQ(host_lobby_state::phase, 1);
}

}  // namespace
}  // namespace guest_test
