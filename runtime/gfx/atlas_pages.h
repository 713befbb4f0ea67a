// The atlas pages: up to 256 textures into which baked sprites are packed,
// so the renderer draws many sprites, and the solid rectangles between them,
// from one texture per geometry batch. Every page keeps a 2 x 2 opaque white
// block at (1, 1) for rectangles and a 2 x 2 magenta and grey checker at
// (5, 1) for the fallback sprite. Game thread only.
#pragma once

#include <cstdint>

#include "runtime/gfx/atlas_packer.h"

struct SDL_Texture;

inline constexpr int32_t kAtlasPageSlots = 256;
inline constexpr int32_t kAtlasDefaultPageSize = 2048;

struct AtlasPage {
    SDL_Texture *texture;  // 32-bit, static, blended, linear; null = empty slot
    int32_t white_x, white_y;
    int32_t fallback_x, fallback_y;
    int32_t dedicated;   // made for one image too large for a shared page
    AtlasPacker packer;  // the page's size and space
    // Texel bytes B, G, R, A rather than R, G, B, A: the page takes the
    // renderer's own format, so uploads need no conversion by SDL.
    bool bgra;
};

// The effective page size: the configured size limited by the renderer's
// "SDL.renderer.max_texture_size"; 0 when the device cannot take a page.
int32_t gfx_atlas_page_size(void);

// Places an image of w x h on a shared page (made when none has room) or on
// a page of its own when too large for a shared one. The page index with the
// image's cell, or -1.
int32_t gfx_atlas_place(int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y);

// Makes a page of width x height with its reserved blocks; its index or -1.
int32_t gfx_atlas_create_page(int32_t width, int32_t height, int32_t dedicated);

// Places an image of w x h inside one page: 1 with its cell, or 0.
int32_t gfx_atlas_page_place(int32_t page, int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y);

void gfx_atlas_add_free_rect(int32_t page, int32_t x, int32_t y, int32_t width, int32_t height);

// Puts w x h RGBA pixels, in place, into the page's texel byte order.
void gfx_atlas_to_page_order(int32_t page, uint8_t *pixels, int32_t w, int32_t h);

// Uploads a w x h image, in the page's texel byte order, at its cell,
// filling its region of region_width x region_height (from cell - 1) with
// repeated edges. 1/0.
int32_t gfx_atlas_upload(int32_t page, int32_t cell_x, int32_t cell_y, const uint8_t *pixels, int32_t w, int32_t h,
                         int32_t region_width, int32_t region_height);

// Gives an image's region back. A shared page whose last image left is
// reset; a dedicated page is destroyed.
void gfx_atlas_release_region(int32_t page, int32_t x, int32_t y, int32_t width, int32_t height);

// Empties the page table, destroying the textures when `destroy` is set
// (not set: the renderer that owned them is already gone).
void gfx_atlas_drop_pages(int32_t destroy);

// Number of page slots in use (one more than the highest filled slot).
int32_t gfx_atlas_page_count(void);

// The page at `index`, or null for an index outside the table or an empty slot.
const AtlasPage *gfx_atlas_page(int32_t index);
