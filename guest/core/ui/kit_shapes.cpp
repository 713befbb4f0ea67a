// Discs, corner pieces, icons and tokens. The disc cells draw a disc of
// diameter 158 inside a 160 cell and a corner piece's quarter disc fills
// 0.8 of its cell, which the placements below undo.
#include "guest/core/ui/kit_shapes.h"

#include "guest/core/ui/atlas.h"
#include "runtime/state_key.h"

namespace {

constexpr uint32_t kDiscs = talvex::fnv1a("kit.art.discs");
constexpr uint32_t kIcons = talvex::fnv1a("kit.art.icons");
constexpr uint32_t kTokens = talvex::fnv1a("kit.art.tokens");
constexpr int32_t kIconVariantOffset = 16;
// A corner piece's quarter disc starts a tenth of its cell in from the
// cell's outer sides and ends a tenth in from its inner sides.
constexpr float kCornerMargin = 0.1f;

void draw_cell(uint32_t atlas, int32_t cell, float x, float y, float w, float h, float alpha) {
    gfx_draw_atlas_cell(atlas, -1, 0, cell, x, y, w, h, ui_alpha_to_byte(alpha), 0);
}

}  // namespace

int32_t kit_disc_cell(int32_t colour) {
    return colour >= 0 && colour < 16 ? 64 + colour : -1;
}

int32_t kit_disc_corner_cell(int32_t k, int32_t colour) {
    if (k < 0 || k > 3 || colour < 0 || colour >= 16) return -1;
    return k % 2 + 2 * (colour % 8) + 16 * (k / 2) + 32 * (colour / 8);
}

void ui_draw_circle(float cx, float cy, float r, int32_t colour, float alpha) {
    if (!(r > 0)) return;
    float d = r * 2 * 160 / 158;
    draw_cell(kDiscs, kit_disc_cell(colour), cx - d * 0.5f, cy - d * 0.5f, d, d, alpha);
}

void ui_draw_disc_corner(int32_t k, float cx, float cy, float r, int32_t colour, float alpha) {
    bool right = k == 1 || k == 3, bottom = k == 2 || k == 3;
    float x = cx - r * (right ? 1.125f : 0.125f);
    float y = cy - r * (bottom ? 1.125f : 0.125f);
    draw_cell(kDiscs, kit_disc_corner_cell(k, colour), x, y, 1.25f * r, 1.25f * r, alpha);
}

// The quarter disc alone: the corner piece's cell less its tenth on every
// side, which holds only the quarter between the disc's centre and its rim.
void ui_draw_disc_quarter(int32_t k, float x, float y, float w, float h, int32_t colour, float alpha) {
    int32_t cell = kit_disc_corner_cell(k, colour);
    if (cell < 0) return;
    gfx_draw_atlas_cell_inset(kDiscs, cell, kCornerMargin, x, y, w, h, ui_alpha_to_byte(alpha));
}

void ui_draw_icon(int32_t icon, float x, float y, float size, int32_t variant, float alpha) {
    if (icon < 0 || icon >= kIconVariantOffset) return;
    draw_cell(kIcons, variant != 0 ? icon + kIconVariantOffset : icon, x, y, size, size, alpha);
}

void ui_draw_token(int32_t token, float x, float y, float size, float alpha) {
    draw_cell(kTokens, token, x, y, size, size, alpha);
}
