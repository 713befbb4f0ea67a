// The screen title, section headings, status cards, text blocks, icon pills
// and numbered lists.
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"

// Draws headings and labelled blocks by placing text over bars, frames and pills. The section
// heading and status card first set the shared layout rectangle and read their position from
// ui_rect_*, so they replace whatever rectangle the caller had current; the other blocks work from
// their arguments alone. Icon pills take two steps: a style is chosen for the whole set, then each
// pill is drawn with it.
void ui_draw_screen_title(uint32_t title_key, int32_t back_button) {
    ui_draw_top_bar();
    float text_x = kPageMarginX;
    if (back_button != 0) {
        ui_draw_icon_button(kPageMarginX, kPageMarginY, kCornerButtonSize, 0, 1, 0);
        text_x = kPageMarginX + kCornerButtonSize + 28;
    }
    ui_draw_text_aligned_shadow(kit::fonts::heading, title_key, text_x, 0, 900, 106, kAlignStart, 4);
}

void ui_draw_section_heading(int32_t column, uint32_t key) {
    ui_layout_game_column(column);
    ui_draw_text_aligned_shadow(kit::fonts::heading, key, ui_rect_x + 28, ui_rect_y + 12, ui_rect_w - 56, 84,
                                kAlignStart, 4);
}

void ui_draw_status_card(uint32_t title_key, uint32_t subtitle_key, int32_t colour) {
    ui_begin_panel(3);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w;
    // The card is 200 high whatever the panel's height; its two lines take 20 to 90 and 96 to 166
    // below the top.
    ui_draw_framed_rect(x, y, w, 200, 28, colour);
    int32_t text = ui_text_colour_on(colour);
    ui_draw_text_fitted(kit::fonts::label, title_key, x + 24, y + 20, w - 48, 70, kAlignStart, text);
    ui_draw_text_fitted(kit::fonts::small, subtitle_key, x + 24, y + 96, w - 48, 70, kAlignStart, text);
}

void kit_draw_text_block(float x, float y, float w, float h, uint32_t label_key, int32_t value, int32_t total) {
    ui_draw_pill(x, y, w, h, 10);
    ui_draw_text_aligned(kit::fonts::body, label_key, x + 32, y, w * 0.5f, h, kAlignStart, 1);
    float vx = x + w * 0.5f, vw = w * 0.5f - 32;
    // A total of zero or less means there is none, and the value stands alone.
    if (total > 0) {
        ui_draw_text_pair(kit::fonts::heading, value, total, vx, y, vw, h, kAlignEnd, 0);
    } else {
        ui_draw_number(kit::fonts::heading, value, vx, y, vw, h, kAlignEnd, 0);
    }
}

// One style for a set of pills shown side by side: the largest font in
// which every label fits beside the icon, or, when one of them does not fit
// even in the smallest font, the largest in which every label fits the pill
// alone, with the icon left out of them all rather than text running over
// an edge.
KitPillStyle kit_icon_pill_style(const uint32_t *keys, int32_t count, float w, float h) {
    const float icon = 0.52f * h;
    int32_t font = kit::fonts::label;
    bool beside = true;
    for (int32_t n = 0; n < count; ++n) {
        // The font found for one label is the starting point for the next, so the result suits the
        // whole set and not just the last label.
        font = ui_fit_font(font, keys[n], w - icon - 40);
        // Fitting can end with a label still too wide, hence the second measurement. The 40 covers
        // the 10 between icon and label and 30 for the ends: a 300 by 100 pill leaves 300 - 52 -
        // 40 = 208.
        if (ui_measure_text(font, keys[n]) > w - icon - 40) beside = false;
    }
    if (beside) return {font, 1};
    // Starts again from the largest font, since without the icon the same pill offers 284 instead
    // of 208.
    font = kit::fonts::label;
    for (int32_t n = 0; n < count; ++n) font = ui_fit_font(font, keys[n], w - 16);
    return {font, 0};
}

// Pass the w and h the style was computed for; the label is not fitted again here.
void kit_draw_icon_pill_styled(float x, float y, float w, float h, int32_t icon, uint32_t key, KitPillStyle style) {
    ui_draw_pill(x, y, w, h, 10);
    if (style.with_icon == 0) {
        ui_draw_text_aligned(style.font, key, x, y, w, h, kAlignCentre, 0);
        return;
    }
    float s = 0.52f * h;
    float label_w = ui_measure_text(style.font, key);
    float ix = ui_align_x(x, w, s + 10 + label_w, kAlignCentre);
    float iy = ui_align_y(y, h, s, kAlignCentre);
    ui_draw_icon(icon, ix, iy, s, 0, 1);
    ui_draw_text_aligned(style.font, key, ix + s + 10, y, label_w, h, kAlignStart, 0);
}

void kit_draw_icon_pill(float x, float y, float w, float h, int32_t icon, uint32_t key) {
    kit_draw_icon_pill_styled(x, y, w, h, icon, key, kit_icon_pill_style(&key, 1, w, h));
}

void kit_draw_numbered_step(int32_t n, uint32_t key, float x, float y, float w) {
    // Steps are 96 apart and 80 high, leaving gaps of 16: n = 2 starts at y + 192 and shows the
    // number 3.
    float top = y + 96 * static_cast<float>(n), left = x + 28;
    ui_draw_framed_rect(left, top, w - 56, 80, 28, 1);
    ui_draw_circle(left + 44, top + 40, 26, 5, 1);
    // The 52 by 52 box has the disc's centre, (left + 44, top + 40), and its diameter; move them
    // together.
    ui_draw_number(kit::fonts::label, n + 1, left + 18, top + 14, 52, 52, kAlignCentre, 0);
    ui_draw_text_fitted(kit::fonts::label, key, left + 92, top, w - 56 - 112, 80, kAlignStart, 4);
}

// Here n gives only the number shown; unlike kit_draw_numbered_step, y is already this line's own
// top.
void kit_draw_numbered_line(int32_t n, uint32_t key, float x, float y, float w) {
    ui_draw_circle(x + 32, y + 40, 30, 5, 1);
    ui_draw_number(kit::fonts::label, n + 1, x + 2, y + 10, 60, 60, kAlignCentre, 0);
    ui_draw_text_fitted(kit::fonts::label, key, x + 84, y, w - 84, 80, kAlignStart, 1);
}
