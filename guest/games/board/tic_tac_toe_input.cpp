// Where tic-tac-toe's board lies on the design canvas, and which cell a tap
// of the host lands on.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/board/tic_tac_toe.h"

namespace board_games {

namespace {

constexpr float kBoardSide = 720.0f;
constexpr int32_t kBoardInset = 30;
constexpr int32_t kGridSide = 660;
constexpr int32_t kMainColumn = 1;

// Column or row 0..2 of an offset inside the grid.
int32_t grid_index(float offset, float cell) {
    if (offset >= 2.0f * cell) return 2;
    return offset >= cell ? 1 : 0;
}

}  // namespace

void ttt_layout_board(void) {
    ui_layout_game_column(kMainColumn);
    ui_layout_child(kBoardSide, kBoardSide, kAlignCentre, kAlignCentre);
}

int32_t ttt_board_left(void) {
    ttt_layout_board();
    return static_cast<int32_t>(ui_rect_x_get()) + kBoardInset;
}

int32_t ttt_board_top(void) {
    ttt_layout_board();
    return static_cast<int32_t>(ui_rect_y_get()) + kBoardInset;
}

int32_t ttt_grid_size(void) {
    return kGridSide;
}

int32_t ttt_cell_size(void) {
    return kGridSide / 3;
}

int32_t ttt_hit_cell(float x, float y) {
    float left = static_cast<float>(ttt_board_left());
    float top = static_cast<float>(ttt_board_top());
    float side = static_cast<float>(ttt_grid_size());
    float cell = static_cast<float>(ttt_cell_size());
    if (!(x >= left && x < left + side && y >= top && y < top + side)) return -1;
    return 3 * grid_index(y - top, cell) + grid_index(x - left, cell);
}

int32_t ttt_practice_exit_hit(float, float) {
    return 0;
}

}  // namespace board_games
