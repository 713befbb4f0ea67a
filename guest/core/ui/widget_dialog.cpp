// The modal dialog: a dimmed canvas, a centred card with a badge half above
// its top edge, a title and a body line.
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"

void ui_draw_modal_dialog(uint32_t title_key, uint32_t body_key, int32_t icon, int32_t disc_colour) {
    ui_draw_canvas_dim();
    ui_layout_reset(0, 0, kDesignWidth, kDesignHeight);
    ui_layout_child(1040, 560, kAlignCentre, kAlignCentre);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    ui_draw_card_panel(x, y, w, h, 48, 4);
    float cx = ui_align_x(x, w, 120, kAlignCentre) + 60;
    ui_draw_circle(cx, y + 8, 60, 0, 1);
    ui_draw_circle(cx, y, 60, 0, 1);
    ui_draw_circle(cx, y, 54, disc_colour, 1);
    ui_draw_icon(icon, cx - 32, y - 32, 64, 0, 1);
    ui_layout_reset(x, y + 80, w, h - 80);
    ui_pad(56, 0, 56, 0);
    ui_begin_column(12, 0);
    ui_take(96);
    ui_draw_text_centred(kit::fonts::heading, title_key, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 0);
    ui_take(60);
    ui_draw_text_centred(kit::fonts::body, body_key, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 1);
    ui_pop();
}
