// Page layouts built on the layout engine, and the hit tests.
#include "guest/core/ui/page_layouts.h"

#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/layout.h"
#include "guest/guest_state.h"

namespace {

// Computes fixed page rectangles by running layout calls on a freshly reset canvas. The layouts
// build on each other: a panel insets a game column, which is a strip of the root panel, and rows
// open a further scope inside that. Each result sits in the shared current rectangle, so read it
// before asking for another layout.
constexpr float kGutter = 24.0f;
constexpr float kSideColumnWidth = 400.0f;
constexpr float kMainColumnWidth = 1072.0f;
constexpr float kPanelInset = 28.0f;

void reset_to_canvas(void) {
    ui_layout_reset(0, 0, kDesignWidth, kDesignHeight);
}

// Strip n of equal strips of the open scope: the n strips before it are
// taken as one, so a large n costs no more than a small one.
void take_nth(int32_t n, float length, float spacing) {
    // The skipped strips contain n - 1 gaps, and the take adds the last one: for n 2, length 88
    // and spacing 16 it takes 192 and the cursor moves 208. The spacing passed must equal the open
    // scope's.
    if (n > 0) ui_take(static_cast<float>(n) * (length + spacing) - spacing);
    ui_take(length);
}

}  // namespace

void ui_root_panel(void) {
    reset_to_canvas();
    ui_pad(kPageMarginX, 132, kPageMarginX, 24);
}

void ui_layout_game_column(int32_t column) {
    ui_root_panel();
    ui_begin_row(kGutter, 0);
    ui_take(kSideColumnWidth);
    if (column == 2) return;
    ui_take(kMainColumnWidth);
    if (column == 1) return;
    // 1920 - 400 - 24 - 1072 - 24 leaves 400.
    ui_take_rest();
}

void ui_begin_panel(int32_t column) {
    ui_layout_game_column(column);
    ui_pad(kPanelInset, 104, kPanelInset, kPanelInset);
}

void ui_layout_standard(int32_t part) {
    reset_to_canvas();
    ui_pad(kPageMarginX, 232, kPageMarginX, 24);
    ui_begin_row(kGutter, 0);
    ui_take(620);
    if (part == 2) ui_take_rest();
}

void ui_layout_footer_button(int32_t n) {
    ui_layout_standard(1);
    ui_pad(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
    ui_layout_child(ui_rect_w, 120, kAlignCentre, kAlignEnd);
    ui_begin_row(kGutter, 0);
    // Read before the first take, which replaces the current rectangle. The 620 strip less two
    // insets of 28 is 564, so each half is 270.
    float half = (ui_rect_w - kGutter) * 0.5f;
    ui_take(half);
    if (n == 1 || n == 4) return;
    ui_take(half);
}

void ui_layout_footer_right_button(void) {
    ui_layout_footer_button(3);
}

void ui_layout_main_button(void) {
    ui_root_panel();
    ui_pad(0, 0, 0, 40);
    ui_layout_child(440, 120, kAlignCentre, kAlignEnd);
}

void ui_layout_side_box_250(void) {
    ui_begin_panel(3);
    ui_layout_child(250, 250, kAlignCentre, kAlignEnd);
}

void ui_layout_side_row(int32_t n, float height) {
    ui_begin_panel(3);
    // Direction 1 fills from the bottom, which makes row 0 the lowest.
    ui_begin_column(20, 1);
    take_nth(n, height, 20);
}

void ui_layout_left_row(int32_t n) {
    ui_begin_panel(2);
    ui_begin_column(16, 0);
    take_nth(n, 88, 16);
}

void ui_layout_player_slot(int32_t n) {
    ui_layout_standard(2);
    ui_pad(kPanelInset, 118, kPanelInset, kPanelInset);
    ui_begin_column(kGutter, 0);
    float row_height = (ui_rect_h - kGutter) * 0.5f;
    ui_take(row_height);
    // The first take already left the upper row current; a second one moves on to the lower row.
    if (ui_slot_row(n) > 0) ui_take(row_height);
    ui_begin_row(kGutter, 0);
    // 72 is the three gutters between four slots.
    take_nth(ui_slot_column(n), (ui_rect_w - 72) * 0.25f, kGutter);
}

int32_t ui_point_in_rect(float rx, float ry, float rw, float rh, float x, float y) {
    // Half-open edges mean rectangles that share an edge never both claim a point on it, and an
    // empty rectangle contains none.
    return rx <= x && x < rx + rw && ry <= y && y < ry + rh ? 1 : 0;
}

int32_t ui_point_in_layout_rect(float x, float y) {
    return ui_point_in_rect(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, x, y);
}

int32_t ui_hit_corner_button(float x, float y) {
    return ui_point_in_rect(kPageMarginX, kPageMarginY, kCornerButtonSize, kCornerButtonSize, x, y);
}

int32_t ui_point_in_side_box(float x, float y) {
    // Lays the box out first, so this test resets the layout and replaces the current rectangle.
    ui_layout_side_box_250();
    return ui_point_in_layout_rect(x, y);
}
