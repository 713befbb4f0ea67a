// Tic-tac-toe's screen on pixels: drawn with the real kit art and fonts,
// accepted by the runtime's validator and drawn by the software renderer.
// With TALVEX_TEST_CAPTURE_DIR set, the frame is also written there as
// tic_tac_toe.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/games/board/tic_tac_toe.h"

namespace guest_test {
namespace {

using namespace board_games;

class TicTacToePixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(kit::art::tokens::sprite_ref, 0);
    }
    void load_resources() override { kit_load(); }
    void draw() {
        ASSERT_EQ(gfx_frame_end(0), 0);
        draw_written_frame();
    }
    static bool near(int x, int y, int32_t colour) {
        return RenderPixelsTest::near(pixel(static_cast<float>(x), static_cast<float>(y)), colour);
    }
    static void capture(const char *name) {
        const char *dir = std::getenv("TALVEX_TEST_CAPTURE_DIR");
        if (dir == nullptr || *dir == '\0') return;
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, nullptr);
        ASSERT_NE(shot, nullptr);
        SDL_Surface *bgra = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888);
        SDL_DestroySurface(shot);
        ASSERT_NE(bgra, nullptr);
        ASSERT_EQ(bgra->pitch, bgra->w * 4);
        std::string path = std::string(dir) + "/" + name;
        EXPECT_EQ(write_png_rgba(path.c_str(), bgra->w, bgra->h, static_cast<const uint8_t *>(bgra->pixels)), 1);
        SDL_DestroySurface(bgra);
    }
};

// The centre of a cell's face, in pixels of the 2000 x 900 window.
int cell_x(int cell) {
    return 670 + 220 * (cell % 3) + 110;
}
int cell_y(int cell) {
    return 174 + 220 * (cell / 3) + 110;
}

TEST_F(TicTacToePixels, AWonBoardWithItsLineAndStatus) {
    gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
    ttt_present_reset();
    const int32_t board[9] = {1, 1, 1, 2, 2, 0, 0, 0, 0};
    for (int32_t row = 0; row < 3; ++row) {
        ttt_scene_set_cell(row, board[3 * row], board[3 * row + 1], board[3 * row + 2]);
    }
    board_games::ttt_scene_phase(1);
    ttt_scene_set_current_seat(0);
    ttt_scene_set_winner(0);
    ttt_scene_set_viewer(0);
    ttt_render(0, -1, 0, 0);
    draw();
    capture("tic_tac_toe.png");
    for (int cell : {5, 6, 7, 8}) EXPECT_TRUE(near(cell_x(cell), cell_y(cell), 4)) << cell;  // empty cream faces
    for (int cell : {0, 1, 2}) {
        EXPECT_TRUE(near(cell_x(cell) - 95, cell_y(cell), 5)) << cell;  // gold beside the mark
        EXPECT_FALSE(near(cell_x(cell), cell_y(cell), 5)) << cell;      // the mark over the face
    }
    for (int cell : {3, 4}) {
        EXPECT_TRUE(near(cell_x(cell) - 95, cell_y(cell), 4)) << cell;
        EXPECT_FALSE(near(cell_x(cell), cell_y(cell), 4)) << cell;
    }
    EXPECT_TRUE(near(655, 500, 1));  // the board's blue frame between its edge and the grid
    EXPECT_TRUE(near(1600, 330, 4));  // the status card's "Round over" style (4, cream)
}

TEST_F(TicTacToePixels, APendingRingAndARefusedCell) {
    gfx_set_clear_colour(ui_palette_r(9), ui_palette_g(9), ui_palette_b(9), 1);
    ttt_present_reset();
    const int32_t board[9] = {0, 2, 0, 0, 1, 0, 0, 0, 0};
    for (int32_t row = 0; row < 3; ++row) {
        ttt_scene_set_cell(row, board[3 * row], board[3 * row + 1], board[3 * row + 2]);
    }
    board_games::ttt_scene_phase(0);
    ttt_scene_set_current_seat(0);
    ttt_scene_set_winner(-1);
    ttt_scene_set_viewer(0);
    ttt_present_set_pending(8, 3);
    ttt_render(0, -1, 0, 0);
    draw();
    capture("tic_tac_toe_pending.png");
    // The ring shows in the 8-unit band around the pending face only.
    EXPECT_TRUE(near(cell_x(8), cell_y(8) - 101 - 4, 2));
    EXPECT_FALSE(near(cell_x(7), cell_y(7) - 101 - 4, 2));
    EXPECT_TRUE(near(cell_x(8), cell_y(8), 4));

    new_frame();
    ttt_present_ack_sequence(3, 1);
    ttt_render(0, -1, 0, 0);
    draw();
    capture("tic_tac_toe_refused.png");
    EXPECT_TRUE(near(cell_x(8), cell_y(8) - 101 - 4, 3));  // now the coral ring
}

}  // namespace
}  // namespace guest_test
