// Where checkers' board lies on the design canvas, and which square a tap of
// the host lands on.
#include <cmath>

#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"

namespace board_games {

namespace {

constexpr float kBoardSide = 736.0f;
constexpr float kSquaresInset = 16.0f;
constexpr float kSquare = 88.0f;
constexpr float kSquaresSide = 8.0f * kSquare;  // 704
constexpr int32_t kMainColumn = 1;

// Row or column 0..7 of an offset inside the squares.
int32_t grid_index(float offset) {
    int32_t index = static_cast<int32_t>(std::floor(offset / kSquare));
    return index > 7 ? 7 : index;
}

}  // namespace

void checkers_layout_board(void) {
    ui_layout_game_column(kMainColumn);
    ui_layout_child(kBoardSide, kBoardSide, kAlignCentre, kAlignCentre);
}

float checkers_squares_left(void) {
    checkers_layout_board();
    return ui_rect_x_get() + kSquaresInset;
}

float checkers_squares_top(void) {
    checkers_layout_board();
    return ui_rect_y_get() + kSquaresInset;
}

int32_t checkers_board_hit_test(float design_x, float design_y) {
    float left = checkers_squares_left(), top = checkers_squares_top();
    if (!(design_x >= left && design_x < left + kSquaresSide && design_y >= top && design_y < top + kSquaresSide)) {
        return -1;
    }
    return checkers_square_at(grid_index(design_y - top), grid_index(design_x - left));
}

int32_t checkers_practice_exit_hit(void) {
    return 0;
}

}  // namespace board_games
