// Kit text: measuring a string key in a font, drawing it in a palette
// colour, with a drop shadow, aligned in a box, or fitted by stepping down
// the kit font ladder. A font handle of 0 or less measures 0 and draws
// nothing. Positions are design units; the runtime measures and draws.
#pragma once

#include <cstdint>

// Width of the text; 0 for a missing font or a negative measured width.
float ui_measure_text(int32_t font, uint32_t key);

void ui_draw_text_palette(int32_t font, uint32_t key, float x, float y, int32_t colour);
void ui_draw_text_palette_alpha(int32_t font, uint32_t key, float x, float y, int32_t colour, float alpha);
// The text in colour 0 at alpha 0.9, 4 units lower, then the text itself.
void ui_draw_text_shadow(int32_t font, uint32_t key, float x, float y, int32_t colour);

// The text aligned across the box (1 centre, 2 end, else start), its line
// box of the font's nominal size centred down it.
void ui_draw_text_aligned(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align,
                          int32_t colour);
void ui_draw_text_aligned_shadow(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align,
                                 int32_t colour);
void ui_draw_text_centred(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t colour);

// The largest kit font at or below `font` the text fits in, after at most
// four steps down; the font reached is returned even if it still does not
// fit.
int32_t ui_fit_font(int32_t font, uint32_t key, float max_width);
void ui_draw_text_fitted(int32_t font, uint32_t key, float x, float y, float w, float h, int32_t align, int32_t colour);

// A line of several texts, the font's space apart ("," against the text
// before it), centred in the box in the largest kit font at or below `font`
// in which the whole line fits, after at most four steps down.
void ui_draw_text_run_centred(int32_t font, const uint32_t *keys, int32_t count, float x, float y, float w, float h,
                              int32_t colour);

// Top of a line box of the font's nominal size centred in (y, h).
float ui_text_top(int32_t font, float y, float h);
