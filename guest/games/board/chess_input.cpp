// Where chess's board and promotion picker lie on the design canvas, and
// which square or piece a tap of the host lands on. Drawing and hit tests
// share these layouts.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr float kBoardCard = 736.0f;
constexpr float kBoardInset = 16.0f;
constexpr float kSquareSide = 88.0f;
constexpr float kGridSide = 8.0f * kSquareSide;  // 704
constexpr int32_t kMainColumn = 1;
constexpr int32_t kRightColumn = 3;

// The picker: a 2 x 2 grid of 150-unit cells 20 apart, centred across the
// right panel, 236 below its top (under the status card).
constexpr float kPickerTop = 236.0f;
constexpr float kPickerCell = 150.0f;
constexpr float kPickerGap = 20.0f;
constexpr float kPickerSide = 2.0f * kPickerCell + kPickerGap;

int32_t grid_index(float offset) {
    int32_t index = static_cast<int32_t>(offset / kSquareSide);
    return index > 7 ? 7 : index;
}

void layout_board_card(void) {
    ui_layout_game_column(kMainColumn);
    ui_layout_child(kBoardCard, kBoardCard, kAlignCentre, kAlignCentre);
}

}  // namespace

float chess_board_left(void) {
    layout_board_card();
    return ui_rect_x_get() + kBoardInset;
}

float chess_board_top(void) {
    layout_board_card();
    return ui_rect_y_get() + kBoardInset;
}

int32_t chess_display_column(int32_t square, int32_t viewer) {
    int32_t file = square % 8;
    return viewer == 1 ? 7 - file : file;
}

int32_t chess_display_row(int32_t square, int32_t viewer) {
    int32_t rank = square / 8;
    return viewer == 1 ? rank : 7 - rank;
}

int32_t chess_board_hit_test(float x, float y, int32_t viewer) {
    float left = chess_board_left(), top = chess_board_top();
    if (!(x >= left && x < left + kGridSide && y >= top && y < top + kGridSide)) return -1;
    return chess_square_at_display(grid_index(x - left), grid_index(y - top), viewer);
}

int32_t chess_square_at_display(int32_t column, int32_t row, int32_t viewer) {
    return viewer == 1 ? row * 8 + 7 - column : (7 - row) * 8 + column;
}

void chess_layout_promotion_choice(int32_t choice) {
    ui_begin_panel(kRightColumn);
    ui_pad(0, kPickerTop, 0, 0);
    ui_layout_child(kPickerSide, kPickerSide, kAlignCentre, kAlignStart);
    float x = ui_rect_x_get() + static_cast<float>(choice % 2) * (kPickerCell + kPickerGap);
    float y = ui_rect_y_get() + static_cast<float>(choice / 2) * (kPickerCell + kPickerGap);
    ui_set_rect(x, y, kPickerCell, kPickerCell);
}

int32_t chess_promotion_hit_test(float x, float y) {
    if (chess_scene_pending_promotion == 0) return 0;
    for (int32_t choice = 0; choice < 4; ++choice) {
        chess_layout_promotion_choice(choice);
        if (ui_point_in_layout_rect(x, y) != 0) return choice + 1;
    }
    return 0;
}

int32_t chess_practice_exit_hit(void) {
    return 0;
}

}  // namespace board_games
