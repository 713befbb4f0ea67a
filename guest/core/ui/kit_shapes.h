// The kit's shapes, cut from its atlases (kit.art.discs, kit.art.icons,
// kit.art.tokens) and placed in design units passed on unchanged as logical
// units. Alphas are floats 0 to 1. A colour, icon or token whose cell falls
// outside its atlas draws nothing.
#pragma once

#include <cstdint>

// A filled disc of palette colour `colour` (its whole-disc cell).
void ui_draw_circle(float cx, float cy, float r, int32_t colour, float alpha);
// The quarter-disc piece k (0 top-left, 1 top-right, 2 bottom-left, 3
// bottom-right) rounding the rectangle corner at (cx, cy) with radius r.
void ui_draw_disc_corner(int32_t k, float cx, float cy, float r, int32_t colour, float alpha);
// Only the quarter disc of piece k, filling the box (x, y, w, h) whose
// corner k is the rounded corner, so that pieces placed edge to edge never
// overlap.
void ui_draw_disc_quarter(int32_t k, float x, float y, float w, float h, int32_t colour, float alpha);
// Icon `icon` (second variant when `variant` is non-zero), size x size.
void ui_draw_icon(int32_t icon, float x, float y, float size, int32_t variant, float alpha);
void ui_draw_token(int32_t token, float x, float y, float size, float alpha);

// The disc atlas cell of corner k of colour c, and of the whole disc.
int32_t kit_disc_corner_cell(int32_t k, int32_t colour);
int32_t kit_disc_cell(int32_t colour);
