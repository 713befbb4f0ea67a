// Tic-tac-toe's screen on pixels: drawn with the real kit art and fonts,
// accepted by the runtime's validator and drawn by the software renderer.
// With TALVEX_TEST_CAPTURE_DIR set, the frame is also written there as
// tic_tac_toe.png for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/ui/kit_fixture.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/core/ui/palette.h"
#include "guest/games/board/tic_tac_toe.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

using namespace board_games;

class TicTacToePixels : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_frame_read();
        kit_load();
        ASSERT_GT(kit::art::tokens::sprite_ref, 0);
        PresentationState &p = presentation();
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
    }
    void TearDown() override {
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        KitTest::TearDown();
    }
    void draw() {
        ASSERT_EQ(gfx_frame_end(0), 0);
        ASSERT_EQ(gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32), GFX_ACCEPTED);
        word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;  // draw without presenting
        renderer_reset_frame_queues();
        renderer_draw_frame(gfx_cmd_i32, gfx_cmd_f32, gfx_cmd_u8, 1);
    }
    static bool near(int x, int y, int32_t colour) {
        SDL_Rect one = {x, y, 1, 1};
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, &one);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        if (shot != nullptr) SDL_ReadSurfacePixel(shot, 0, 0, &r, &g, &b, &a);
        SDL_DestroySurface(shot);
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return std::abs(r - byte(ui_palette_r(colour))) <= 3 && std::abs(g - byte(ui_palette_g(colour))) <= 3 &&
               std::abs(b - byte(ui_palette_b(colour))) <= 3;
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
