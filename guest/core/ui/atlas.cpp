// Loading and drawing sprite records and art atlases.
#include "guest/core/ui/atlas.h"

#include <string_view>

#include "guest/core/gfx/command_writer.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/truncate.h"
#include "runtime/guest_functions.h"
#include "runtime/guest_sprites.h"
#include "runtime/state_key.h"

namespace {

// Keeps an image's cell grid in guest state beside its sprite and cuts single cells out of it for
// drawing. A record is only a hashed name: each field's key continues that hash with a dotted
// suffix, so the suffixes must match between writing and reading. Loading checks the grid, loads
// the image, then stores the grid; each atlas draw reads the record afresh and checks it again
// before any arithmetic. The draws in design units convert position and size to logical units and
// end in gfx_draw_atlas_cell, which picks the source rectangle.
int32_t field(uint32_t record_key, std::string_view name) {
    return aot_i32_get(talvex::fnv1a_continue(record_key, name));
}

void set_field(uint32_t record_key, std::string_view name, int32_t value) {
    aot_i32_set(talvex::fnv1a_continue(record_key, name), value);
}

struct Grid {
    int32_t sprite, columns, rows, cell_width, cell_height;
};

Grid grid_of(uint32_t record_key) {
    return {field(record_key, ".sprite_ref"), field(record_key, ".columns"), field(record_key, ".rows"),
            field(record_key, ".cell_width"), field(record_key, ".cell_height")};
}

// A grid whose cell count, width and height all fit in an int32_t.
bool grid_fits(int32_t columns, int32_t rows, int32_t cell_width, int32_t cell_height) {
    // Runs first so that the divisions below never divide by zero.
    if (columns <= 0 || rows <= 0 || cell_width <= 0 || cell_height <= 0) return false;
    // Dividing INT32_MAX tests each product without computing it, since a signed overflow would be
    // undefined.
    return INT32_MAX / rows >= columns && INT32_MAX / cell_width >= columns && INT32_MAX / cell_height >= rows;
}

bool cell_in_grid(const Grid &g, int32_t cell) {
    // The grid comes from state, so the cell count is proved to fit before it is multiplied out. A
    // 16 by 5 grid accepts cells 0 to 79.
    return g.columns >= 1 && g.rows >= 1 && INT32_MAX / g.rows >= g.columns && cell >= 0 && cell < g.columns * g.rows;
}

// White with the alpha as the low byte: alpha - 256 below 256, else opaque.
int32_t colour_word(int32_t alpha) {
    if (alpha < 0) alpha = 0;
    // In two's complement, 128 gives -128, or 0xFFFFFF80, and 0 gives -256, or 0xFFFFFF00. 255 and
    // above all give -1.
    return alpha < 256 ? alpha - 256 : -1;
}

}  // namespace

int32_t ui_load_art_atlas(uint32_t record_key, int32_t index, int32_t capacity, uint32_t path_key, int32_t columns,
                          int32_t rows, int32_t cell_width, int32_t cell_height) {
    if (!grid_fits(columns, rows, cell_width, cell_height)) return 0;
    // grid_fits has shown that both products fit: 16 by 5 cells of 160 ask for 2560 by 800.
    // Returning here on failure leaves the grid fields as they were.
    if (!guest_load_sprite(record_key, index, capacity, path_key, columns * cell_width, rows * cell_height)) return 0;
    set_field(record_key, ".columns", columns);
    set_field(record_key, ".rows", rows);
    set_field(record_key, ".cell_width", cell_width);
    set_field(record_key, ".cell_height", cell_height);
    return 1;
}

void gfx_draw_atlas_cell(uint32_t record_key, int32_t, int32_t, int32_t cell, float x, float y, float w, float h,
                         int32_t alpha, int32_t rotation) {
    Grid g = grid_of(record_key);
    // Writing !(w > 0) also turns away a NaN size, which w <= 0 would let through.
    if (g.sprite == 0 || g.cell_width <= 0 || g.cell_height <= 0 || !(w > 0) || !(h > 0)) return;
    if (!cell_in_grid(g, cell)) return;
    // Cells run row by row: with 16 columns of 160, cell 17 is column 1, row 1, so its source
    // starts at (160, 160).
    float source_x = static_cast<float>((cell % g.columns) * g.cell_width);
    float source_y = static_cast<float>((cell / g.columns) * g.cell_height);
    // The pivot is half the destination box, which makes the rotation turn about the cell's
    // centre.
    gfx_draw_sprite(g.sprite, x, y, w, h, source_x, source_y, static_cast<float>(g.cell_width),
                    static_cast<float>(g.cell_height), w * 0.5f, h * 0.5f, 1, 1, static_cast<float>(rotation),
                    colour_word(alpha));
}

void gfx_draw_atlas_cell_inset(uint32_t record_key, int32_t cell, float inset, float x, float y, float w, float h,
                               int32_t alpha) {
    Grid g = grid_of(record_key);
    if (g.sprite == 0 || g.cell_width <= 0 || g.cell_height <= 0 || !(w > 0) || !(h > 0)) return;
    // An inset of 0.5 or more would leave no source area; a NaN inset fails this test too.
    if (!cell_in_grid(g, cell) || !(inset >= 0 && inset < 0.5f)) return;
    float cell_w = static_cast<float>(g.cell_width), cell_h = static_cast<float>(g.cell_height);
    // With an inset of 0.1 a 160 cell is read from 16 in and for 128, as both sides lose a tenth.
    // The destination box keeps its full size, so the middle is stretched over it.
    float source_x = static_cast<float>((cell % g.columns) * g.cell_width) + inset * cell_w;
    float source_y = static_cast<float>((cell / g.columns) * g.cell_height) + inset * cell_h;
    gfx_draw_sprite(g.sprite, x, y, w, h, source_x, source_y, cell_w * (1 - 2 * inset), cell_h * (1 - 2 * inset),
                    w * 0.5f, h * 0.5f, 1, 1, 0, colour_word(alpha));
}

void ui_draw_atlas_cell(uint32_t record_key, int32_t index, int32_t capacity, int32_t cell, float x, float y, float w,
                        float h, int32_t alpha) {
    Grid g = grid_of(record_key);
    if (g.sprite == 0 || !cell_in_grid(g, cell)) return;
    float dw = host_frame_display_width(), dh = host_frame_display_height();
    float scale = ui_current_design_scale();
    // Without a positive display size the guarded mapping has offset 0 and scale 1, so design
    // units pass through unchanged.
    gfx_draw_atlas_cell(record_key, index, capacity, cell, ui_design_to_logical_x(x, dw, dh),
                        ui_design_to_logical_y(y, dw, dh), w * scale, h * scale, alpha, 0);
}

void ui_draw_sprite_design(uint32_t record_key, int32_t index, int32_t capacity, int32_t cell, float x, float y,
                           float w, float h, int32_t alpha, int32_t rotation) {
    float dw = host_frame_display_width(), dh = host_frame_display_height();
    float scale = ui_canvas_scale(dw, dh);
    // The unguarded mapping keeps its offset formula: on a 0 x 0 display, x = 1000 lands at
    // logical 0.
    gfx_draw_atlas_cell(record_key, index, capacity, cell, ui_canvas_to_logical_x(x, dw, dh),
                        ui_canvas_to_logical_y(y, dw, dh), w * scale, h * scale, alpha, rotation);
}

int32_t ui_atlas_sprite_ref(uint32_t record_key, int32_t, int32_t) {
    return field(record_key, ".sprite_ref");
}

void gfx_draw_sprite_record(uint32_t record_key, int32_t, int32_t, float x, float y, int32_t alpha, int32_t rotation) {
    int32_t sprite = field(record_key, ".sprite_ref");
    int32_t width = field(record_key, ".width"), height = field(record_key, ".height");
    if (sprite == 0 || width < 1 || height < 1) return;
    gfx_draw_sprite_rotated(sprite, x, y, static_cast<float>(width), static_cast<float>(height), rotation, alpha);
}

int32_t ui_alpha_to_byte(float alpha) {
    // 0.5 gives 127.5 and so 127; 1.5 gives 382 and is clamped to 255 below.
    int32_t byte = ui_truncate_to_i32(alpha * 255);
    if (byte < 0) return 0;
    return byte > 255 ? 255 : byte;
}
