// Kit text operations.
#include "guest/core/ui/text.h"

#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"
#include "runtime/guest_fonts.h"

namespace {

// Measures text keys and draws them in palette colours. Drawing funnels into
// ui_draw_text_palette_alpha, which skips missing fonts and resolves the palette id before
// emitting the text. The box helpers measure, align with the layout engine's arithmetic and then
// draw, leaving the current layout rectangle untouched; the fitting ones first swap the font for a
// smaller one.
constexpr int32_t kFitSteps = 4;
constexpr float kShadowDrop = 4.0f;
constexpr float kShadowAlpha = 0.9f;
// The gap before word i of a run: the font's own space, none before the
// first word and before a comma.
float run_gap(int32_t font, const uint32_t *keys, int32_t i) {
    // For "A", ",", "B" the only gap is the one before "B".
    if (i == 0 || keys[i] == guest::text_key(",")) return 0;
    return ui_measure_text(font, guest::text_key(" "));
}

// Adds the same gaps and widths that ui_draw_text_run_centred advances by, so the two must change
// together or the line drifts off centre.
float run_width(int32_t font, const uint32_t *keys, int32_t count) {
    float width = 0;
    for (int32_t i = 0; i < count; ++i) width += run_gap(font, keys, i) + ui_measure_text(font, keys[i]);
    return width;
}

}  // namespace

float ui_measure_text(int32_t font, uint32_t key) {
    if (font <= 0) return 0;
    float width = guest_measure_text(font, key);
    // A negative width would shift aligned text and move a run backwards.
    return width < 0 ? 0 : width;
}

void ui_draw_text_palette_alpha(int32_t font, uint32_t key, float x, float y, int32_t colour, float alpha) {
    if (font < 1) return;
    gfx_emit_text(font, key, x, y, ui_palette_r(colour), ui_palette_g(colour), ui_palette_b(colour), alpha);
}

void ui_draw_text_palette(int32_t font, uint32_t key, float x, float y, int32_t colour) {
    ui_draw_text_palette_alpha(font, key, x, y, colour, 1);
}

void ui_draw_text_shadow(int32_t font, uint32_t key, float x, float y, int32_t colour) {
    // The shadow is emitted first so that the text lands on top of it.
    ui_draw_text_palette_alpha(font, key, x, y + kShadowDrop, 0, kShadowAlpha);
    ui_draw_text_palette(font, key, x, y, colour);
}

float ui_text_top(int32_t font, float y, float h) {
    // Uses the nominal size, not the glyphs, so different texts in one font share a top: size 40
    // in a height of 120 starts at y + 40.
    return ui_align_y(y, h, kit_font_size(font), kAlignCentre);
}

void ui_draw_text_aligned(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align,
                          int32_t colour) {
    float tx = ui_align_x(x, w, ui_measure_text(font, key), align);
    ui_draw_text_palette(font, key, tx, ui_text_top(font, y, h), colour);
}

void ui_draw_text_aligned_shadow(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align,
                                 int32_t colour) {
    float tx = ui_align_x(x, w, ui_measure_text(font, key), align);
    ui_draw_text_shadow(font, key, tx, ui_text_top(font, y, h), colour);
}

void ui_draw_text_centred(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t colour) {
    ui_draw_text_aligned(font, key, x, y, w, h, kAlignCentre, colour);
}

int32_t ui_fit_font(int32_t font, uint32_t key, float max_width) {
    for (int32_t step = 0; step < kFitSteps; ++step) {
        // Stops at the small font even when the text is too wide, so it never asks for a step
        // below it. The font reached by the fourth step is returned without being measured.
        if (ui_measure_text(font, key) <= max_width || font == kit::fonts::small) break;
        font = kit_font_step_down(font);
    }
    return font;
}

void ui_draw_text_run_centred(int32_t font, const uint32_t *keys, int32_t count, float x, float y, float w, float h,
                              int32_t colour) {
    for (int32_t step = 0; step < kFitSteps; ++step) {
        // The whole run is measured again at each step because the gaps shrink with the font too,
        // and every word must end up in the same font.
        if (run_width(font, keys, count) <= w || font == kit::fonts::small) break;
        font = kit_font_step_down(font);
    }
    // Measured once more in the final font. A run still wider than the box overhangs both sides
    // equally.
    float left = ui_align_x(x, w, run_width(font, keys, count), kAlignCentre);
    float top = ui_text_top(font, y, h);
    for (int32_t i = 0; i < count; ++i) {
        left += run_gap(font, keys, i);
        ui_draw_text_palette(font, keys[i], left, top, colour);
        left += ui_measure_text(font, keys[i]);
    }
}

void ui_draw_text_fitted(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align,
                         int32_t colour) {
    // Only the font changes; the aligned draw measures the text again in it, so the position
    // matches the size actually drawn.
    ui_draw_text_aligned(ui_fit_font(font, key, w), key, x, y, w, h, align, colour);
}
