// Panels, frames, the canvas dim, the top bar and column cards. Rounded
// rectangles are bands and four disc-corner pieces.
#include "guest/core/ui/widgets.h"

#include <cmath>

#include "guest/core/gfx/command_writer.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"

void ui_draw_styled_panel(float x, float y, float w, float h, int32_t colour, float alpha) {
    if (w <= 0 || h <= 0) return;
    gfx_fill_rect(x, y, w, h, ui_palette_r(colour), ui_palette_g(colour), ui_palette_b(colour), alpha);
}

namespace {

// A translucent fill must cover every point once: where two pieces overlap
// their alphas add up and the overlap shows as a darker seam. So the bands
// stop where the corners start and each corner draws only its quarter disc.
// Every edge is put on a whole unit: a renderer that turns a rectangle's
// position and size into whole pixels separately would otherwise leave a
// one-pixel gap between two pieces that meet at a fraction.
void draw_tiled_rounded_rect(float x, float y, float w, float h, float r, int32_t colour, float alpha) {
    float left = std::round(x), right = std::round(x + w), top = std::round(y), bottom = std::round(y + h);
    float inner_left = std::round(x + r), inner_right = std::round(x + w - r);
    float inner_top = std::round(y + r), inner_bottom = std::round(y + h - r);
    float corner_w = inner_left - left, corner_h = inner_top - top;
    float band_w = inner_right - inner_left, middle_h = inner_bottom - inner_top;
    ui_draw_styled_panel(inner_left, top, band_w, corner_h, colour, alpha);
    ui_draw_styled_panel(inner_left, inner_bottom, band_w, bottom - inner_bottom, colour, alpha);
    ui_draw_styled_panel(left, inner_top, right - left, middle_h, colour, alpha);
    ui_draw_disc_quarter(0, left, top, corner_w, corner_h, colour, alpha);
    ui_draw_disc_quarter(1, inner_right, top, right - inner_right, corner_h, colour, alpha);
    ui_draw_disc_quarter(2, left, inner_bottom, corner_w, bottom - inner_bottom, colour, alpha);
    ui_draw_disc_quarter(3, inner_right, inner_bottom, right - inner_right, bottom - inner_bottom, colour, alpha);
}

}  // namespace

// An opaque fill lets its pieces overlap, which hides any hairline between
// them: a column between the corners from top to bottom, a band across the
// whole width between them, each reaching 2 units into the corner pieces. No
// two pieces only meet, as a pill's upper and lower halves would in its
// middle. A translucent fill is tiled exactly instead.
void ui_draw_rounded_rect(float x, float y, float w, float h, float r, int32_t colour, float alpha) {
    if (w <= 0 || h <= 0) return;
    if (2 * r > w) r = w * 0.5f;
    if (2 * r > h) r = h * 0.5f;
    if (r < 2) {
        ui_draw_styled_panel(x, y, w, h, colour, alpha);
        return;
    }
    if (ui_alpha_to_byte(alpha) < 255) {
        draw_tiled_rounded_rect(x, y, w, h, r, colour, alpha);
        return;
    }
    float e = 1.125f * r - 2;
    ui_draw_styled_panel(x + e, y, w - 2 * e, h, colour, alpha);
    ui_draw_styled_panel(x, y + e, w, h - 2 * e, colour, alpha);  // none where the corners meet
    ui_draw_disc_corner(0, x, y, r, colour, alpha);
    ui_draw_disc_corner(1, x + w, y, r, colour, alpha);
    ui_draw_disc_corner(2, x, y + h, r, colour, alpha);
    ui_draw_disc_corner(3, x + w, y + h, r, colour, alpha);
}

void ui_draw_rounded_rect_outset(float x, float y, float w, float h, float r, int32_t colour, float grow) {
    ui_draw_rounded_rect(x - grow, y - grow, w + 2 * grow, h + 2 * grow, r + grow, colour, 1);
}

void ui_draw_pill(float x, float y, float w, float h, int32_t colour) {
    float r = h * 0.5f;
    ui_draw_rounded_rect(x, y, w, h, r, 0, 1);
    ui_draw_rounded_rect(x + 4, y + 4, w - 8, h - 8, r - 4, colour, 1);
}

void ui_draw_card_panel(float x, float y, float w, float h, float r, int32_t colour) {
    ui_draw_rounded_rect(x, y + 8, w, h, r, 0, 0.45f);
    ui_draw_rounded_rect(x, y, w, h, r, 0, 1);
    ui_draw_rounded_rect(x + 6, y + 6, w - 12, h - 12, r - 6, colour, 1);
}

void ui_draw_framed_rect(float x, float y, float w, float h, float r, int32_t colour) {
    ui_draw_rounded_rect(x, y, w, h, r, 0, 0.55f);
    ui_draw_rounded_rect(x + 4, y + 4, w - 8, h - 8, r - 4, colour, 1);
}

void ui_draw_canvas_dim(void) {
    ui_draw_styled_panel(0, 0, kDesignWidth, kDesignHeight, 0, 0.72f);
}

void ui_draw_top_bar(void) {
    ui_draw_styled_panel(0, 0, kDesignWidth, 112, 0, 1);
    ui_draw_styled_panel(0, 106, kDesignWidth, 6, 1, 1);
}

void ui_draw_column_card(int32_t column) {
    ui_layout_game_column(column);
    ui_draw_card_panel(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 36, 8);
}
