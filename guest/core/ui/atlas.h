// Sprite records and art atlases.
//
// A sprite record is a guest record (named by the state key of its dotted
// name) with the i32 fields sprite_ref, width and height; an art atlas adds
// columns, rows, cell_width and cell_height: one image loaded at
// columns * cell_width by rows * cell_height, cut into equal cells counted
// row by row from the top-left. The two words after a record key (an
// element index and a capacity) are -1 and 0 for the scalar records the
// program uses; only loading passes them on.
#pragma once

#include <cstdint>

// Loads the image at the path at the grid's size and records the grid: 1
// loaded, 0 refused (a non-positive or overflowing grid) or failed; the grid
// fields change only on success.
int32_t ui_load_art_atlas(uint32_t record_key, int32_t index, int32_t capacity, uint32_t path_key, int32_t columns,
                          int32_t rows, int32_t cell_width, int32_t cell_height);

// One cell at (x, y, w, h) in logical units, turned `rotation` whole degrees
// about its centre, alpha 0 to 255 (clamped); nothing for a record without
// a sprite or grid, an empty box or a cell outside the grid.
void gfx_draw_atlas_cell(uint32_t record_key, int32_t index, int32_t capacity, int32_t cell, float x, float y, float w,
                         float h, int32_t alpha, int32_t rotation);
// The middle of one cell, `inset` (a fraction of the cell, below 0.5) in
// from each of its sides, at (x, y, w, h) in logical units, unrotated.
void gfx_draw_atlas_cell_inset(uint32_t record_key, int32_t cell, float inset, float x, float y, float w, float h,
                               int32_t alpha);
// One cell placed in design units through the guarded canvas mapping of the
// display size, unrotated.
void ui_draw_atlas_cell(uint32_t record_key, int32_t index, int32_t capacity, int32_t cell, float x, float y, float w,
                        float h, int32_t alpha);
// One cell placed in design units through the unguarded canvas mapping,
// with a rotation.
void ui_draw_sprite_design(uint32_t record_key, int32_t index, int32_t capacity, int32_t cell, float x, float y,
                           float w, float h, int32_t alpha, int32_t rotation);

int32_t ui_atlas_sprite_ref(uint32_t record_key, int32_t index, int32_t capacity);
// The whole image of a sprite record at its recorded size, top-left (x, y)
// in logical units.
void gfx_draw_sprite_record(uint32_t record_key, int32_t index, int32_t capacity, float x, float y, int32_t alpha,
                            int32_t rotation);

// An alpha 0 to 1 as a byte: alpha * 255 truncated, clamped to 0 to 255.
int32_t ui_alpha_to_byte(float alpha);
