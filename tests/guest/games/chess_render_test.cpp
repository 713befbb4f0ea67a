// Chess's screen as the draw commands it writes: the squares, markers and
// pieces for either viewer, the pieces in motion, the seat cards' kings, the
// status card chosen by the state and the promotion picker; and the hit
// tests of the board (turned for viewer 1) and of the picker, on their edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kChessSprite = 4;  // the fake handle of chess's atlas
constexpr float kLeft = 648, kTop = 152;  // the grid of squares' top-left

constexpr int32_t sq(const char *name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// One cell of chess's atlas as drawn.
struct Cell {
    int32_t cell;
    float x, y, side;
    int32_t alpha;
};

class ChessRender : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        game_art_chess::sprite_ref = kChessSprite;
        game_art_chess::columns = 6;
        game_art_chess::rows = 4;
        game_art_chess::cell_width = game_art_chess::cell_height = 256;
        chess_present_reset();
        for (int32_t square = 0; square < 64; ++square) chess_scene_board[square] = chess_scene_cues[square] = 0;
        chess_scene_phase = 1;
        chess_scene_turn = 0;
        chess_scene_winner = -1;
        chess_scene_check = 0;
        chess_scene_last_from = chess_scene_last_to = -1;
        chess_scene_selected = -1;
        chess_scene_pending_promotion = 0;
        chess_scene_viewer = 0;
        chess_scene_ready = 1;
        ui_practice_mode = 0;
    }
    static void render() {
        new_frame();
        chess_draw(0);
    }
    static std::vector<Cell> cells() {
        std::vector<Cell> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite != kChessSprite) continue;
            int32_t cell = static_cast<int32_t>(s.f[4] / 256) + 6 * static_cast<int32_t>(s.f[5] / 256);
            out.push_back({cell, s.f[0], s.f[1], s.f[2], s.colour & 255});
        }
        return out;
    }
    // The cells drawn centred over a display square (column, row), in order.
    static std::vector<int32_t> cells_on(int32_t column, int32_t row) {
        std::vector<int32_t> out;
        float x = kLeft + 88.0f * static_cast<float>(column), y = kTop + 88.0f * static_cast<float>(row);
        for (const Cell &c : cells()) {
            float cx = c.x + c.side / 2, cy = c.y + c.side / 2;
            if (cx >= x && cx < x + 88 && cy >= y && cy < y + 88) out.push_back(c.cell);
        }
        return out;
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
};

TEST_F(ChessRender, TheBoardForEitherViewer) {
    chess_scene_board[sq("a1")] = 4;   // a white rook
    chess_scene_board[sq("h8")] = 12;  // the black king
    for (int32_t viewer : {0, 1}) {
        SCOPED_TRACE(viewer);
        chess_scene_viewer = viewer;
        render();
        // 64 squares of 88: the cream and the blue ones alternate, a1 blue.
        int cream = 0, blue = 0;
        for (const EmittedRect &r : rects()) {
            if (r.w != 88 || r.h != 88) continue;
            int32_t square = chess_board_hit_test(r.x + 44, r.y + 44, viewer);
            ASSERT_GE(square, 0);
            bool dark = (square / 8 + square % 8) % 2 == 0;
            if (dark) {
                EXPECT_NEAR(r.r, 0.56f, 1e-6);
                EXPECT_NEAR(r.g, 0.74f, 1e-6);
                EXPECT_NEAR(r.b, 0.78f, 1e-6);
                ++blue;
            } else {
                EXPECT_TRUE(has_palette_colour(r.r, r.g, r.b, 4)) << square;
                ++cream;
            }
        }
        EXPECT_EQ(cream, 32);
        EXPECT_EQ(blue, 32);
        // a1 bottom left for white, top right for black; h8 the other corner.
        float near_x = kLeft + 6, far_x = kLeft + 616 + 6, near_y = kTop + 6, far_y = kTop + 616 + 6;
        std::vector<Cell> rook, king;
        for (const Cell &c : cells()) {
            if (c.x < kLeft) continue;  // the seat cards' kings
            if (c.cell == 3) rook.push_back(c);
            if (c.cell == 11) king.push_back(c);
        }
        ASSERT_EQ(rook.size(), 1u);
        ASSERT_EQ(king.size(), 1u);
        EXPECT_EQ(rook[0].x, viewer == 0 ? near_x : far_x);
        EXPECT_EQ(rook[0].y, viewer == 0 ? far_y : near_y);
        EXPECT_EQ(rook[0].side, 76);
        EXPECT_EQ(rook[0].alpha, 255);
        EXPECT_EQ(king[0].x, viewer == 0 ? far_x : near_x);
        EXPECT_EQ(king[0].y, viewer == 0 ? near_y : far_y);
    }
}

TEST_F(ChessRender, MarkersInTheirOrderUnderThePiece) {
    chess_scene_board[sq("e4")] = 1;   // the selected pawn, which moved last from e2
    chess_scene_board[sq("d5")] = 7;   // a black pawn it can take
    chess_scene_board[sq("e8")] = 12;  // the black king, in check while black is to move
    chess_scene_last_from = sq("e2");
    chess_scene_last_to = sq("e4");
    chess_scene_selected = sq("e4");
    chess_scene_cues[sq("e5")] = 1;
    chess_scene_cues[sq("d5")] = 2;
    render();
    EXPECT_EQ(cells_on(4, 6), (std::vector<int32_t>{16}));         // e2
    EXPECT_EQ(cells_on(4, 4), (std::vector<int32_t>{16, 14, 0}));  // e4
    EXPECT_EQ(cells_on(4, 3), (std::vector<int32_t>{15}));         // e5
    EXPECT_EQ(cells_on(3, 3), (std::vector<int32_t>{17, 6}));      // d5
    EXPECT_EQ(cells_on(4, 0), (std::vector<int32_t>{11}));         // e8: no check shown
    for (const Cell &c : cells()) {
        if (c.cell == 0) {
            EXPECT_EQ(c.y, kTop + 88 * 4 + 6 - 8);  // the selected piece stands 8 higher
        }
        if (c.cell == 16 || c.cell == 14) {
            EXPECT_EQ(c.side, 88);
        }
    }

    chess_scene_turn = 1;
    chess_scene_check = 1;
    render();
    EXPECT_EQ(cells_on(4, 0), (std::vector<int32_t>{18, 11}));
    chess_scene_turn = 0;  // the king of the side shown to move is the one marked
    render();
    EXPECT_EQ(cells_on(4, 0), (std::vector<int32_t>{11}));

    // While a checking move shows its check, the king marked is the one its
    // mover attacks, whichever seat is shown to move: the friend's move
    // keeps the friend shown, the host's own shows the friend's turn.
    chess_scene_board[sq("e1")] = 6;
    struct Checking {
        const char *name;
        int32_t stage, mover_code, turn_shown;
        std::vector<int32_t> on_e8, on_e1;
    };
    const Checking checking[] = {
        {"white checks, white shown", 4, 5, 0, {18, 11}, {5}},
        {"white checks, black shown", 4, 5, 1, {18, 11}, {5}},
        {"white's check settles, black shown", 5, 5, 1, {18, 11}, {5}},
        {"black checks, black shown", 4, 11, 1, {11}, {18, 5}},
    };
    for (const Checking &c : checking) {
        SCOPED_TRACE(c.name);
        chess_present_stage = c.stage;
        chess_present_piece_before = c.mover_code;
        chess_scene_turn = c.turn_shown;
        render();
        EXPECT_EQ(cells_on(4, 0), c.on_e8);
        EXPECT_EQ(cells_on(4, 7), c.on_e1);
    }
}

TEST_F(ChessRender, ThePiecesInMotion) {
    // Halfway through a castling slide: king e1 to g1, rook h1 to f1.
    chess_present_stage = 1;
    chess_present_ticks = 5;
    chess_present_from = sq("e1");
    chess_present_to = sq("g1");
    chess_present_piece_before = 6;
    chess_present_rook_from = sq("h1");
    chess_present_rook_to = sq("f1");
    chess_present_rook_piece = 4;
    render();
    std::vector<Cell> drawn = cells();
    ASSERT_GE(drawn.size(), 2u);
    const float bottom = kTop + 616 + 6;
    EXPECT_EQ(drawn[0].cell, 5);
    EXPECT_FLOAT_EQ(drawn[0].x, kLeft + 88 * 5 + 6);  // between e1 and g1
    EXPECT_FLOAT_EQ(drawn[0].y, bottom);
    EXPECT_EQ(drawn[1].cell, 3);
    EXPECT_FLOAT_EQ(drawn[1].x, kLeft + 88 * 6 + 6);  // between h1 and f1
    EXPECT_EQ(drawn[1].alpha, 255);

    // The captured piece fading out, then the promoted piece fading in.
    chess_present_stage = 2;
    chess_present_ticks = 2;
    chess_present_captured_square = sq("d6");
    chess_present_captured_piece = 7;
    render();
    drawn = cells();
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].cell, 6);
    EXPECT_EQ(drawn[0].x, kLeft + 88 * 3 + 6);
    EXPECT_EQ(drawn[0].y, kTop + 88 * 2 + 6);
    EXPECT_EQ(drawn[0].alpha, 255 - 102);

    chess_present_stage = 3;
    chess_present_ticks = 3;
    chess_present_to = sq("a8");
    chess_present_piece_after = 5;
    render();
    drawn = cells();
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].cell, 4);
    EXPECT_EQ(drawn[0].x, kLeft + 6);
    EXPECT_EQ(drawn[0].y, kTop + 6);
    EXPECT_EQ(drawn[0].alpha, 127);
}

TEST_F(ChessRender, EachSeatCardShowsItsKing) {
    render();
    std::vector<Cell> kings;
    for (const Cell &c : cells()) {
        if (c.x < kLeft) kings.push_back(c);
    }
    ASSERT_EQ(kings.size(), 2u);
    EXPECT_EQ(kings[0].cell, 5);
    EXPECT_EQ(kings[0].x, 68 + 344 - 72 - 22);
    EXPECT_EQ(kings[0].y, 236 + 8);
    EXPECT_EQ(kings[0].side, 72);
    EXPECT_EQ(kings[1].cell, 11);
    EXPECT_EQ(kings[1].y, 236 + 104 + 8);
}

struct StatusCase {
    const char *name;
    int32_t ready, phase, turn, winner, pending, stage, post_phase, check, selected, practice;
    const char *title, *text;
};

TEST_F(ChessRender, StatusCardTakesTheFirstMatchingRow) {
    const StatusCase cases[] = {
        {"not started", 0, 1, 0, -1, 1, 0, 0, 1, -1, 0, "Waiting for a friend", "Starts when both join."},
        {"phase 0", 1, 0, 0, -1, 0, 0, 0, 0, -1, 0, "Waiting for a friend", "Starts when both join."},
        {"won", 1, 2, 1, 0, 1, 0, 2, 1, -1, 0, "Game over", "See the result card."},
        {"lost", 1, 2, 0, 1, 0, 0, 2, 1, -1, 0, "Game over", "See the result card."},
        {"drawn", 1, 3, 0, -1, 0, 0, 3, 0, -1, 0, "Game over", "See the result card."},
        {"promotion", 1, 1, 0, -1, 1, 4, 2, 1, 12, 0, "Promote your pawn", "Pick a new piece below."},
        {"mating move", 1, 2, 1, 1, 0, 4, 2, 0, -1, 0, "Checkmate!", "The king has no escape."},
        {"own mate sliding", 1, 2, 1, 0, 0, 1, 2, 0, -1, 0, "Checkmate!", "The king has no escape."},
        {"mate held back", 1, 1, 1, -1, 0, 1, 2, 0, -1, 0, "Friend is moving", "Watch the board."},
        {"mate played", 1, 2, 1, 0, 0, 6, 2, 0, -1, 0, "Game over", "See the result card."},
        {"checking move", 1, 1, 1, -1, 0, 4, 1, 0, -1, 0, "Check!", "The king is under attack."},
        {"in check", 1, 1, 0, -1, 0, 0, 1, 1, 12, 0, "Check!", "The king is under attack."},
        {"friend to move", 1, 1, 1, -1, 0, 1, 1, 0, -1, 0, "Friend is moving", "Watch the board."},
        {"bot to move", 1, 1, 1, -1, 0, 5, 1, 0, -1, 1, "Bot is moving", "Watch the board."},
        {"nothing selected", 1, 1, 0, -1, 0, 0, 1, 0, -1, 0, "Pick a piece", "Tap a cream piece."},
        {"a square selected", 1, 1, 0, -1, 0, 0, 1, 0, 12, 0, "Pick a square", "Dots show legal moves."},
    };
    host_game_over(9, true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        chess_scene_ready = c.ready;
        chess_scene_phase = c.phase;
        chess_scene_turn = c.turn;
        chess_scene_winner = c.winner;
        chess_scene_pending_promotion = c.pending;
        chess_present_stage = c.stage;
        chess_present_post_phase = c.post_phase;
        chess_scene_check = c.check;
        chess_scene_selected = c.selected;
        ui_practice_mode = c.practice;
        render();
        EXPECT_TRUE(drew_text(c.title));
        EXPECT_TRUE(drew_text(c.text));
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(9, false);
    chess_scene_phase = 2;
    chess_scene_winner = 0;
    render();
    EXPECT_TRUE(drew_text("Game over"));
    EXPECT_FALSE(drew_text("See the result card."));
}

TEST_F(ChessRender, AFriendsPhoneLeftIsSaidWithTheWayBack) {
    friends_phone_left_mid_game(9);
    for (int32_t turn : {1, 0}) {
        SCOPED_TRACE(turn);
        chess_scene_turn = turn;
        render();
        EXPECT_TRUE(drew_text("Friend's phone left"));
        EXPECT_TRUE(drew_text("Back: lobby, seat kept."));
        EXPECT_FALSE(drew_text("Friend is moving"));
    }
    chess_scene_phase = 2;
    chess_scene_winner = 0;
    render();
    EXPECT_TRUE(drew_text("Game over"));
}

TEST_F(ChessRender, ThePromotionPickerInTheViewersColour) {
    render();
    for (const Cell &c : cells()) EXPECT_LT(c.x, 1588) << "no picker while no promotion is pending";
    chess_scene_pending_promotion = 1;
    for (int32_t viewer : {0, 1}) {
        chess_scene_viewer = viewer;
        render();
        std::vector<Cell> picker;
        for (const Cell &c : cells()) {
            if (c.x >= 1588) picker.push_back(c);
        }
        ASSERT_EQ(picker.size(), 4u);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(picker[i].cell, i + 1 + 6 * viewer);  // knight, bishop, rook, queen
            EXPECT_EQ(picker[i].x, 1600 + 170 * (i % 2) + 18);
            EXPECT_EQ(picker[i].y, 472 + 170 * (i / 2) + 18);
            EXPECT_EQ(picker[i].side, 114);
        }
    }
}

TEST_F(ChessRender, BoardHitTestForBothViewers) {
    EXPECT_EQ(chess_board_left(), kLeft);
    EXPECT_EQ(chess_board_top(), kTop);
    struct Case {
        float x, y;
        int32_t white, black;  // the square for viewer 0 and viewer 1
    };
    const Case cases[] = {
        {kLeft, kTop, sq("a8"), sq("h1")},  // the top-left corner is in
        {kLeft + 703.9f, kTop + 703.9f, sq("h1"), sq("a8")},
        {kLeft + 703.9f, kTop, sq("h8"), sq("a1")},
        {kLeft, kTop + 703.9f, sq("a1"), sq("h8")},
        {kLeft + 87.9f, kTop + 88, sq("a7"), sq("h2")},
        {kLeft + 88, kTop + 87.9f, sq("b8"), sq("g1")},
        {kLeft + 704, kTop + 10, -1, -1},  // the right and bottom edges are out
        {kLeft + 10, kTop + 704, -1, -1},
        {kLeft - 0.1f, kTop + 10, -1, -1},
        {kLeft + 10, kTop - 0.1f, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(chess_board_hit_test(c.x, c.y, 0), c.white) << c.x << ", " << c.y;
        EXPECT_EQ(chess_board_hit_test(c.x, c.y, 1), c.black) << c.x << ", " << c.y;
    }
    // Viewer 1's top-left is h1 and a1 stands top right.
    EXPECT_EQ(chess_square_at_display(0, 0, 1), sq("h1"));
    EXPECT_EQ(chess_display_column(sq("a1"), 1), 7);
    EXPECT_EQ(chess_display_row(sq("a1"), 1), 0);
    EXPECT_EQ(chess_practice_exit_hit(), 0);
}

TEST_F(ChessRender, PromotionHitTestOnThePickersEdges) {
    EXPECT_EQ(chess_promotion_hit_test(1675, 547), 0);  // nothing pending
    chess_scene_pending_promotion = 1;
    struct Case {
        float x, y;
        int32_t choice;
    };
    const Case cases[] = {
        {1600, 472, 1},         {1749.9f, 621.9f, 1},  // the knight's cell, corner to corner
        {1750, 500, 0},         {1769.9f, 500, 0},     // the gap between the columns
        {1770, 472, 2},         {1919.9f, 621.9f, 2},  // the bishop's
        {1920, 500, 0},         {1599.9f, 500, 0},     // right of and left of the picker
        {1650, 622, 0},         {1650, 641.9f, 0},     // the gap between the rows
        {1600, 642, 3},         {1770, 642, 4},        // the rook's and the queen's
        {1919.9f, 791.9f, 4},   {1700, 792, 0},        // below the picker
        {1650, 471.9f, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(chess_promotion_hit_test(c.x, c.y), c.choice) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace guest_test
