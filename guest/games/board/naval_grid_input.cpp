// Where the host's taps land on naval grid's screen: a cell of the sea to
// fire at, or the Fire control while a target is picked.
#include <cmath>

#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr float kSeaSide = kNavalCell * kNavalSide;  // 700

bool within(float v, float start, float length) {
    return v >= start && v < start + length;
}

// Column or row 0..9 of an offset inside the sea.
int32_t grid_index(float offset) {
    int32_t index = static_cast<int32_t>(std::floor(offset / kNavalCell));
    return index > kNavalSide - 1 ? kNavalSide - 1 : index;
}

}  // namespace

int32_t naval_hit_board(float design_x, float design_y) {
    if (!within(design_x, kNavalBoardLeft, kSeaSide) || !within(design_y, kNavalBoardTop, kSeaSide)) return -1;
    return grid_index(design_x - kNavalBoardLeft) + kNavalSide * grid_index(design_y - kNavalBoardTop);
}

int32_t naval_hit_pending_cell(float design_x, float design_y) {
    int32_t pick = naval_scene_selected_cell;
    if (pick < 0 || naval_present_pending_cell >= 0 || naval_cell_selectable(pick) == 0) return 0;
    return within(design_x, kNavalFireX, kNavalFireW) && within(design_y, kNavalFireY, kNavalFireH) ? 1 : 0;
}

int32_t naval_practice_exit_hit(void) {
    return 0;
}

}  // namespace board_games
