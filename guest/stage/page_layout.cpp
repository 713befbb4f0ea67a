// The page slots and the chrome's hit tests.
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/guest_state.h"
#include "guest/stage/page_chrome.h"

namespace shell {

namespace {

// Each page slot is worked out afresh from the whole canvas, and the getters and corner button hit
// tests go through the same ui_layout_page as the drawing, so a button is hit where it is drawn.
// The result is left in the shared ui_rect values, which means that even reading one coordinate
// moves the current rectangle. The dialog buttons use fixed numbers instead.
constexpr float kTopBarHeight = 112;
constexpr float kCornerButton = 88;
// The dialog drawing code has its own copies of these row and button numbers; change both
// together, or presses will miss the drawn buttons.
constexpr float kDialogRowTop = 570;
constexpr float kDialogRowHeight = 120;
constexpr float kDialogButtonWidth = 400;
constexpr float kDialogLeft = 576;
constexpr float kDialogRight = 1024;

enum Field { kX, kY, kW, kH };

// The top bar inset 40, 12, 40, 12: (40, 12, 1920, 88).
void top_strip(void) {
    ui_set_rect(0, 0, kDesignWidth, kTopBarHeight);
    ui_pad(kPageMarginX, kPageMarginY, kPageMarginX, kPageMarginY);
}

float slot_field(int32_t slot, Field field) {
    ui_layout_page(slot);
    switch (field) {
        case kX:
            return ui_rect_x;
        case kY:
            return ui_rect_y;
        case kW:
            return ui_rect_w;
        // kH takes the default branch, so every path returns a value.
        default:
            return ui_rect_h;
    }
}

int32_t hit_slot(int32_t slot, float x, float y) {
    ui_layout_page(slot);
    return ui_point_in_layout_rect(x, y);
}

}  // namespace

void ui_layout_page(int32_t slot) {
    // Starting from the full canvas keeps a slot from nesting inside whatever was laid out before.
    ui_layout_reset(0, 0, kDesignWidth, kDesignHeight);
    switch (slot) {
        case 1:
            top_strip();
            // The pill lands at x 740, y 18.
            ui_layout_child(520, 76, kAlignCentre, kAlignCentre);
            break;
        case 2:
            top_strip();
            ui_pad(0, 0, kTopBarHeight, 0);  // clear of the help button
            // The extra padding ends the strip at 1848, so it spans 1468 to 1848 and stays 24
            // short of the help button at 1872.
            ui_layout_child(380, 64, kAlignEnd, kAlignCentre);
            break;
        case 3:
            top_strip();
            ui_layout_child(kCornerButton, kCornerButton, kAlignEnd, kAlignCentre);
            break;
        case 4:
            top_strip();
            ui_layout_child(kCornerButton, kCornerButton, kAlignStart, kAlignCentre);
            break;
        case 5:
            // The card covers 480 to 1520 across and 170 to 730 down, which holds the button row
            // with 96 free on either side.
            ui_layout_child(1040, 560, kAlignCentre, kAlignCentre);
            break;
        default:
            break;
    }
}

float ui_page_title_x(void) { return slot_field(1, kX); }
float ui_page_title_y(void) { return slot_field(1, kY); }
float ui_page_title_w(void) { return slot_field(1, kW); }
float ui_page_title_h(void) { return slot_field(1, kH); }
float ui_page_status_x(void) { return slot_field(2, kX); }
float ui_page_status_y(void) { return slot_field(2, kY); }
float ui_page_status_w(void) { return slot_field(2, kW); }
float ui_page_status_h(void) { return slot_field(2, kH); }
float ui_page_right_button_x(void) { return slot_field(3, kX); }
float ui_page_right_button_y(void) { return slot_field(3, kY); }
float ui_page_right_button_w(void) { return slot_field(3, kW); }
float ui_page_right_button_h(void) { return slot_field(3, kH); }
float ui_page_left_button_x(void) { return slot_field(4, kX); }
float ui_page_left_button_y(void) { return slot_field(4, kY); }
float ui_page_left_button_w(void) { return slot_field(4, kW); }
float ui_page_left_button_h(void) { return slot_field(4, kH); }

int32_t game_shell_hit_menu_button(float x, float y) {
    return hit_slot(3, x, y);
}

int32_t game_shell_hit_back_button(float x, float y) {
    return hit_slot(4, x, y);
}

int32_t ui_hit_dialog_button(float x, float y, float left, float width) {
    // The point goes last here, though it comes first in this function's own parameters.
    return ui_point_in_rect(left, kDialogRowTop, width, kDialogRowHeight, x, y);
}

int32_t game_shell_hit_dialog_left(float x, float y) {
    return ui_hit_dialog_button(x, y, kDialogLeft, kDialogButtonWidth);
}

// The left button ends at 976 and this one starts at 1024, so a press at x 1000 hits neither.
int32_t game_shell_hit_dialog_right(float x, float y) {
    return ui_hit_dialog_button(x, y, kDialogRight, kDialogButtonWidth);
}

}  // namespace shell
