// Chess inside the in-game shell as the render entry draws it, with the
// program's real art and fonts, accepted by the runtime's validator and
// drawn by the software renderer: the opening position, a piece selected,
// the promotion picker, a check, a mate as it plays and after it, and the
// move hints' markers. Checked by pixel at layout-fixed points and written
// to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/games/board/chess.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/terminal_flow.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t sq(const char *name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// The centre of a square's cell for the host (white at the bottom).
int square_x(const char *name) {
    return 648 + 88 * (name[0] - 'a') + 44;
}
int square_y(const char *name) {
    return 152 + 88 * ('8' - name[1]) + 44;
}

class ChessPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(game_art_chess::sprite_ref, 0);
        game_registry_register_games();
        shell::terminal_flow_reset();
        set_connected_seats(2);
        room_active_mask = 0b11;
        selected_game = 9;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        entry_navigation::route = 1;
        app::chess_selected_from = app::chess_pending_from = app::chess_pending_to = -1;
        app::chess_pending_promotion = 0;
        set_up_opening();
        chess_present_reset();
        chess_push_present();
    }
    static void set_up_opening() {
        const int32_t back[8] = {4, 2, 3, 5, 6, 3, 2, 4};
        for (int32_t &code : chess_board) code = 0;
        for (int32_t file = 0; file < 8; ++file) {
            chess_board[file] = back[file];
            chess_board[8 + file] = 1;
            chess_board[48 + file] = 7;
            chess_board[56 + file] = back[file] + 6;
        }
        chess_phase = 1;
        chess_current_seat = 0;
        chess_winner_seat = -1;
        chess_ply_count = 0;
        chess_last_from = chess_last_to = -1;
        chess_last_promotion = 0;
        chess_en_passant_square = -1;
        chess_in_check = 0;
        session::revision = 1;
    }
    // One move as the rules make it, with the check and the end it brings,
    // pushed to the presentation, which then plays it out unless told to
    // stop at a stage.
    static void play(const char *from, const char *to, int32_t check = 0, int32_t mate = 0,
                     int32_t stop_at_stage = 0) {
        chess_board[sq(to)] = chess_board[sq(from)];
        chess_board[sq(from)] = 0;
        chess_last_from = sq(from);
        chess_last_to = sq(to);
        chess_ply_count += 1;
        chess_current_seat = 1 - chess_current_seat;
        chess_in_check = check;
        if (mate != 0) {
            chess_phase = 2;
            chess_winner_seat = 1 - chess_current_seat;
        }
        session::revision += 1;
        chess_push_present();
        for (int n = 0; n < 200 && chess_present_stage != stop_at_stage; ++n) chess_present_tick();
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    // Only chess's own drawing of the staged scene, over the page colour.
    void draw_game_layer(const std::string &name) {
        gfx_frame_construction_active = 0;
        gfx_reset_commands();
        gfx_frame_begin();
        gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
        chess_draw(0);
        gfx_frame_end(0);
        draw_and_save(name);
    }
    static bool near_rgb(Rgb8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    }
};

TEST_F(ChessPixels, TheOpeningThenAPieceSelected) {
    render("chess-opening");
    EXPECT_TRUE(near(pixel(square_x("e4"), square_y("e4")), 4));                  // an empty light square
    EXPECT_TRUE(near_rgb(pixel(square_x("d4"), square_y("d4")), 143, 189, 199));  // an empty dark square
    EXPECT_FALSE(near(pixel(square_x("d8"), square_y("d8") + 15), 4));            // the black queen on d8
    EXPECT_TRUE(near(pixel(643, 500), 1));  // the board card's blue rim left of the squares

    app::chess_selected_from = sq("g1");
    render("chess-selected");
    // The gold frame round the selected square, and the knight lifted.
    EXPECT_TRUE(near(pixel(square_x("g1") - 40, square_y("g1")), 5));
    EXPECT_FALSE(near(pixel(square_x("f1") - 40, square_y("f1")), 5));
}

TEST_F(ChessPixels, ThePromotionPicker) {
    for (int32_t &code : chess_board) code = 0;
    chess_board[sq("e1")] = 6;
    chess_board[sq("h8")] = 12;
    chess_board[sq("b7")] = 1;
    chess_board[sq("g7")] = 7;
    chess_present_reset();
    chess_push_present();  // a first push shows the position at once
    app::chess_selected_from = sq("b7");
    app::chess_pending_from = sq("b7");
    app::chess_pending_to = sq("b8");
    app::chess_pending_promotion = 1;
    render("chess-promotion");
    EXPECT_TRUE(near(pixel(1612, 547), 4));   // the knight's toggle face at its left edge
    EXPECT_FALSE(near(pixel(1760, 547), 4));  // the panel between the picker's columns
    EXPECT_TRUE(near(pixel(1598, 547), 2));   // the knight's highlight ring
}

TEST_F(ChessPixels, ACheckOnTheBlackKing) {
    play("d2", "d4");
    play("e7", "e6");
    play("c1", "g5");
    play("d7", "d6");
    play("f1", "b5", 1);  // the bishop checks the king on e8
    render("chess-check");
    // The coral glow on e8 beside the king, none on white's e1.
    Rgb8 glow = pixel(square_x("e8") - 30, square_y("e8") - 10);
    EXPECT_GT(glow.r - glow.b, 40);
    EXPECT_TRUE(near_rgb(pixel(square_x("e1") - 30, square_y("e1") - 10), 143, 189, 199));
}

TEST_F(ChessPixels, AMateAsItPlaysThenTheResults) {
    play("e2", "e4");
    play("e7", "e5");
    play("f1", "c4");
    play("b8", "c6");
    play("d1", "h5");
    play("g8", "f6");
    play("h5", "f7", 1, 1, 4);  // the queen takes f7: mate, shown in its check stage
    // The game's own layer alone first, without the results over it.
    chess_scene_stage();
    draw_game_layer("chess-checkmate-board");
    Rgb8 glow = pixel(square_x("e8") - 30, square_y("e8") - 10);
    EXPECT_GT(glow.r - glow.b, 40);  // the mated king glows, not the mover's
    EXPECT_TRUE(near_rgb(pixel(square_x("e1") - 30, square_y("e1") - 10), 143, 189, 199));

    render("chess-checkmate-playing");
    EXPECT_EQ(chess_present_stage, 4);
    for (int n = 0; n < 200 && chess_present_stage != 0; ++n) chess_present_tick();
    render("chess-checkmate");
}

// The markers of move hints, drawn from a scene set by hand over the
// opening: a quiet move, a capture and the last move's squares.
TEST_F(ChessPixels, TheMoveHintMarkers) {
    play("e2", "e4");
    play("d7", "d5");
    chess_scene_stage();
    chess_scene_selected = sq("e4");
    chess_scene_cues[sq("e5")] = 1;
    chess_scene_cues[sq("d5")] = 2;
    draw_game_layer("chess-hints");
    EXPECT_FALSE(near_rgb(pixel(square_x("e5"), square_y("e5")), 143, 189, 199));  // the dot on the dark e5
    EXPECT_TRUE(near_rgb(pixel(square_x("e5") - 30, square_y("e5")), 143, 189, 199));
}

}  // namespace
}  // namespace guest_test
