// Buttons, chips, icon buttons and badges.
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"

namespace {

// Shapes are stacked back to front: focus ring, shadow, a body in colour 0, the coloured face,
// then a highlight. The rectangular buttons go through ui_draw_button, whose returned top carries
// the press movement on to the label and icon. Icon buttons and badges build their own shapes.
constexpr float kShadowDrop = 8.0f;
constexpr float kPressDrop = 6.0f;
constexpr float kFaceInset = 6.0f;

// Types 4 and 5 are the dark buttons: second icon variant, no highlight.
bool dark_type(int32_t type) {
    return type == 4 || type == 5;
}

}  // namespace

float ui_draw_button(float x, float y, float w, float h, int32_t type, int32_t pressed, int32_t focused) {
    // The corner grows with the height up to 36: a height of 100 gives 32, while 120 would give
    // 38.4 and is capped.
    float r = 0.32f * h < 36 ? 0.32f * h : 36;
    // Reaches 8 past the sides and top and 16 below y + h, so 8 past the shadow; drawn before y
    // changes, it stays put during a press.
    if (focused != 0) ui_draw_rounded_rect(x - 8, y - 8, w + 16, h + 24, r + 8, 2, 1);
    ui_draw_rounded_rect(x, y + kShadowDrop, w, h, r, 0, 1);
    // Moves only what is drawn after it, so 2 of the shadow's 8 units still show under a pressed
    // button.
    if (pressed != 0 && type != 4) y += kPressDrop;
    ui_draw_rounded_rect(x, y, w, h, r, 0, 1);
    ui_draw_rounded_rect(x + kFaceInset, y + kFaceInset, w - 2 * kFaceInset, h - 2 * kFaceInset, r - kFaceInset,
                         ui_button_face_colour(type), 1);
    if (!dark_type(type)) ui_draw_rounded_rect(x + 18, y + 12, 0.4f * w, 8, 4, 4, 0.45f);
    return y;
}

float ui_draw_toggle(float x, float y, float w, float h, int32_t type, int32_t pressed, int32_t focused) {
    return ui_draw_button(x, y, w, h, type, pressed, focused);
}

void ui_draw_text_button(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t type, int32_t pressed,
                         int32_t focused) {
    float top = ui_draw_button(x, y, w, h, type, pressed, focused);
    ui_draw_text_centred(font, key, x, top, w, h, ui_text_style_for_button(type));
}

void ui_draw_text_in_box(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t type, int32_t pressed,
                         int32_t focused) {
    ui_draw_text_button(font, x, y, w, h, key, type, pressed, focused);
}

void ui_draw_labelled_chip(int32_t font, float x, float y, float w, float h, int32_t icon, uint32_t key, int32_t type,
                           int32_t pressed, int32_t focused) {
    float top = ui_draw_button(x, y, w, h, type, pressed, focused);
    float s = h * 0.5f;
    float label_w = ui_measure_text(font, key);
    // Icon, gap and label are centred as one group: with h 100 and a label 150 wide, 50 + 16 + 150
    // = 216. The label is not shrunk to fit.
    float ix = ui_align_x(x, w, s + 16 + label_w, kAlignCentre);
    float iy = ui_align_y(top, h, s, kAlignCentre);
    ui_draw_icon(icon, ix, iy, s, dark_type(type) ? 1 : 0, 1);
    ui_draw_text_aligned(font, key, ix + s + 16, top, label_w, h, kAlignStart, ui_text_style_for_button(type));
}

void ui_draw_icon_button(float x, float y, float size, int32_t icon, int32_t type, int32_t pressed) {
    float r = size * 0.5f;
    ui_draw_circle(x + r, y + r + kShadowDrop, r, 0, 1);
    // Unlike in ui_draw_button, type 4 moves down here as well.
    if (pressed != 0) y += kPressDrop;
    ui_draw_circle(x + r, y + r, r, 0, 1);
    ui_draw_circle(x + r, y + r, r - kFaceInset, ui_button_face_colour(type), 1);
    float icon_size = 0.52f * size;
    float inset = (size - icon_size) * 0.5f;
    ui_draw_icon(icon, x + inset, y + inset, icon_size, dark_type(type) ? 1 : 0, 1);
}

void ui_draw_badge(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t dot_colour,
                   int32_t pill_colour) {
    ui_draw_pill(x, y, w, h, pill_colour);
    ui_draw_circle(x + h * 0.5f, y + h * 0.5f, 0.22f * h, dot_colour, 1);
    // The dot keeps the square of side h at the left; a 200 by 40 badge leaves 200 - 40 - 16 = 144
    // for the text.
    ui_draw_text_aligned(font, key, x + h, y, w - h - 16, h, kAlignStart, ui_text_colour_on(pill_colour));
}
