// Sketch guess's layout and the host's hit tests: the drawing panel centred
// in the main column with its 32 x 24 grid of 27-unit cells, and the six
// word rows down the right panel. Both hit tests are half-open: left and
// top edges inside, right and bottom edges outside.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"

namespace party_games {

namespace {

constexpr float kMainColumnX = 464.0f, kMainColumnY = 132.0f, kMainColumnW = 1072.0f, kMainColumnH = 744.0f;
constexpr float kPanelW = 912.0f, kPanelH = 744.0f;
constexpr float kGridInsetX = 24.0f, kGridInsetY = 72.0f;
constexpr float kRowX = 1588.0f, kRowY = 236.0f, kRowW = 344.0f, kRowH = 84.0f, kRowPitch = 102.0f;

float panel_x(void) {
    return kMainColumnX + (kMainColumnW - kPanelW) * 0.5f;
}

float panel_y(void) {
    return kMainColumnY + (kMainColumnH - kPanelH) * 0.5f;
}

}  // namespace

void sketch_layout_canvas(void) {
    ui_set_rect(panel_x(), panel_y(), kPanelW, kPanelH);
}

float sketch_canvas_left(void) {
    return panel_x() + kGridInsetX;
}

float sketch_canvas_top(void) {
    return panel_y() + kGridInsetY;
}

float sketch_canvas_width(void) {
    return kSketchCell * static_cast<float>(kSketchColumns);
}

float sketch_canvas_side(void) {
    return kSketchCell * static_cast<float>(kSketchRows);
}

float sketch_cell_centre_x(int32_t cell) {
    return sketch_canvas_left() + static_cast<float>(cell % kSketchColumns) * kSketchCell + kSketchCell * 0.5f;
}

float sketch_cell_centre_y(int32_t cell) {
    return sketch_canvas_top() + static_cast<float>(cell / kSketchColumns) * kSketchCell + kSketchCell * 0.5f;
}

void sketch_layout_choice_row(int32_t n) {
    ui_set_rect(kRowX, kRowY + kRowPitch * static_cast<float>(n), kRowW, kRowH);
}

int32_t sketch_hit_canvas(float design_x, float design_y) {
    float left = sketch_canvas_left(), top = sketch_canvas_top();
    // Written so that NaN falls outside too.
    if (!(design_x >= left && design_x < left + sketch_canvas_width())) return -1;
    if (!(design_y >= top && design_y < top + sketch_canvas_side())) return -1;
    int32_t column = static_cast<int32_t>((design_x - left) / kSketchCell);
    int32_t row = static_cast<int32_t>((design_y - top) / kSketchCell);
    if (column > kSketchColumns - 1) column = kSketchColumns - 1;
    if (row > kSketchRows - 1) row = kSketchRows - 1;
    return column + kSketchColumns * row;
}

int32_t sketch_guess_choice_hit_test(float design_x, float design_y) {
    for (int32_t n = 0; n < kSketchChoices; ++n) {
        sketch_layout_choice_row(n);
        if (ui_point_in_layout_rect(design_x, design_y) != 0) return n;
    }
    return -1;
}

}  // namespace party_games
