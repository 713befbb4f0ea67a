// The page table: creation with reserved blocks, placement across pages,
// uploads and release.
#include "runtime/gfx/atlas_pages.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <utility>
#include <cstdlib>

#include "runtime/gfx/atlas_border.h"
#include "runtime/gfx/gfx_hooks.h"
#include "runtime/gfx/graphics.h"

namespace {

constexpr uint8_t kWhiteBlock[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
constexpr uint8_t kCheckerBlock[16] = {255, 0, 255, 255, 24, 24, 24, 255, 24, 24, 24, 255, 255, 0, 255, 255};

// Slots below `count` may be empty after a dedicated page was destroyed; a null texture marks
// them. Pages are never moved to close such gaps, so an index stays valid for as long as its page
// exists.
struct PageTable {
    AtlasPage pages[kAtlasPageSlots];
    int32_t count;
    int32_t configured_size = kAtlasDefaultPageSize;
};

PageTable g_table;

// The public functions that take a page index go through this check, so an index out of range or
// of an empty slot becomes null and the call does nothing or reports failure.
AtlasPage *page_at(int32_t index) {
    if (index < 0 || index >= g_table.count || g_table.pages[index].texture == nullptr) return nullptr;
    return &g_table.pages[index];
}

// The renderer's largest texture side, or 0 when unknown.
int64_t device_max_texture_size(void) {
    SDL_Renderer *renderer = gfx_hook_renderer();
    // Callers take 0 as no known limit. Without a renderer this does no harm, because page
    // creation then fails by itself.
    if (renderer == nullptr) return 0;
    int64_t value =
        SDL_GetNumberProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER, 0);
    return value > 0 ? std::min<int64_t>(value, INT32_MAX) : 0;
}

// Reuses the lowest gap before the table grows. The result can equal `count`, a slot not yet part
// of the table; the creator raises the count once the page is complete. With all slots filled the
// result is -1.
int32_t free_slot(void) {
    for (int32_t i = 0; i < g_table.count; i++) {
        if (g_table.pages[i].texture == nullptr) return i;
    }
    return g_table.count < kAtlasPageSlots ? g_table.count : -1;
}

bool upload_block(SDL_Texture *texture, int32_t x, int32_t y, const uint8_t *block) {
    SDL_Rect rect = {x, y, 2, 2};
    // The pitch of 8 is one row of two 4-byte pixels.
    return SDL_UpdateTexture(texture, &rect, block, 8);
}

// The 32-bit format of a page: ABGR8888 (bytes R, G, B, A) when the renderer
// takes it, else ARGB8888 (bytes B, G, R, A) when it takes that. SDL would
// otherwise convert every upload through a copy of its own.
SDL_PixelFormat page_format(SDL_Renderer *renderer) {
    const auto *formats = static_cast<const SDL_PixelFormat *>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    bool bgra = false;
    // The list ends with SDL_PIXELFORMAT_UNKNOWN. BGRA32 is only remembered, since the preferred
    // RGBA32 may come later in the list.
    for (; formats != nullptr && *formats != SDL_PIXELFORMAT_UNKNOWN; formats++) {
        if (*formats == SDL_PIXELFORMAT_RGBA32) return SDL_PIXELFORMAT_RGBA32;
        bgra = bgra || *formats == SDL_PIXELFORMAT_BGRA32;
    }
    return bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
}

// A texture of width x height holding transparent pixels everywhere. The
// zeros go up in bands from one small buffer: a page-sized buffer would be
// fresh memory touched once, which costs more than the upload itself.
SDL_Texture *create_clear_texture(SDL_Renderer *renderer, SDL_PixelFormat format, int32_t width, int32_t height) {
    constexpr size_t kBandBytes = 256 * 1024;
    size_t row_bytes = static_cast<size_t>(width) * 4;
    // At a width of 2048 a row is 8192 bytes, so a band has 32 rows and a page 2048 high takes 64
    // uploads. The clamp keeps at least one row for very wide pages and no more rows than the
    // texture has.
    int32_t band_rows = static_cast<int32_t>(std::clamp<size_t>(kBandBytes / row_bytes, 1, static_cast<size_t>(height)));
    void *zeros = calloc(row_bytes * static_cast<size_t>(band_rows), 1);
    if (zeros == nullptr) return nullptr;
    SDL_Texture *texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    for (int32_t y = 0; texture != nullptr && y < height; y += band_rows) {
        SDL_Rect band = {0, y, width, std::min(band_rows, height - y)};
        // A failed band sets the texture to null, which ends the loop, and the buffer is still
        // freed on the way out.
        if (!SDL_UpdateTexture(texture, &band, zeros, static_cast<int>(row_bytes))) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    free(zeros);
    return texture;
}

// Dedicated pages must stay out of sharing: releasing any region of one destroys the page, and
// other images on it would go too. Pages of another size are passed over as well.
bool is_shared_page_of_size(const AtlasPage &page, int32_t size) {
    return page.texture != nullptr && !page.dedicated && page.packer.width == size && page.packer.height == size;
}

int32_t place_on_shared_page(int32_t size, int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y) {
    for (int32_t i = 0; i < g_table.count; i++) {
        if (!is_shared_page_of_size(g_table.pages[i], size)) continue;
        if (gfx_atlas_page_place(i, w, h, cell_x, cell_y)) return i;
    }
    int32_t page = gfx_atlas_create_page(size, size, 0);
    if (page < 0 || !gfx_atlas_page_place(page, w, h, cell_x, cell_y)) return -1;
    return page;
}

int32_t place_on_dedicated_page(int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y) {
    // Summed in 64 bits so that a huge image is refused rather than wrapping. A 3000 x 100 image
    // gets a 3010 x 108 page: its reservation of 3002 x 102 starts at (1, 6) and ends at row 108,
    // the page's last edge.
    int64_t width = static_cast<int64_t>(w) + kAtlasDedicatedExtraWidth;
    int64_t height = static_cast<int64_t>(h) + kAtlasDedicatedExtraHeight;
    int64_t device_max = device_max_texture_size();
    if (width > INT32_MAX || height > INT32_MAX) return -1;
    if (device_max > 0 && (device_max < width || device_max < height)) return -1;
    int32_t page = gfx_atlas_create_page(static_cast<int32_t>(width), static_cast<int32_t>(height), 1);
    if (page < 0) return -1;
    if (!gfx_atlas_page_place(page, w, h, cell_x, cell_y)) {
        // The rectangle's values play no part for a dedicated page; they only need to be at least
        // 1 to pass the release's check.
        gfx_atlas_release_region(page, 0, 0, 1, 1);  // destroys the dedicated page again
        return -1;
    }
    return page;
}

// Leaves `count` alone: a failed creation has not raised it yet, and the release trims it
// afterwards.
void destroy_page(int32_t index) {
    SDL_DestroyTexture(g_table.pages[index].texture);
    g_table.pages[index] = AtlasPage{};
}

}  // namespace

// Refused once the table has a page, so the configured size cannot change under existing pages.
int32_t gfx_set_atlas_page_size(int32_t size) {
    if (!atlas_page_size_acceptable(size) || g_table.count != 0) return 0;
    g_table.configured_size = size;
    return 1;
}

int32_t gfx_atlas_page_size(void) {
    return atlas_effective_page_size(g_table.configured_size, device_max_texture_size());
}

// With a page size of 2048, an image up to 2045 x 2040 shares a page; one pixel more either way
// gives it a page of its own.
int32_t gfx_atlas_place(int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y) {
    int32_t size = gfx_atlas_page_size();
    if (size <= 0 || w <= 0 || h <= 0) return -1;
    if (atlas_fits_shared_page(w, h, size)) return place_on_shared_page(size, w, h, cell_x, cell_y);
    return place_on_dedicated_page(w, h, cell_x, cell_y);
}

int32_t gfx_atlas_create_page(int32_t width, int32_t height, int32_t dedicated) {
    SDL_Renderer *renderer = gfx_hook_renderer();
    if (renderer == nullptr || width <= 0 || height <= 0) return -1;
    // Keeps the byte count, at 4 bytes a pixel, within size_t.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > SIZE_MAX / 4) return -1;
    int32_t slot = free_slot();
    if (slot < 0) return -1;

    SDL_PixelFormat format = page_format(renderer);
    SDL_Texture *texture = create_clear_texture(renderer, format, width, height);
    if (texture == nullptr) return -1;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    // The slot is filled before the reserved blocks go up, so a failed upload can be undone by
    // destroy_page.
    AtlasPage &page = g_table.pages[slot];
    // The reserved blocks read the same in both byte orders.
    page = AtlasPage{texture, 1, 1, 5, 1, dedicated ? 1 : 0, {}, format == SDL_PIXELFORMAT_BGRA32};
    // Must follow the assignment above, which zeroes the packer.
    atlas_packer_init(&page.packer, width, height);
    if (!upload_block(texture, page.white_x, page.white_y, kWhiteBlock) ||
        !upload_block(texture, page.fallback_x, page.fallback_y, kCheckerBlock)) {
        destroy_page(slot);
        return -1;
    }
    if (slot == g_table.count) g_table.count++;
    return slot;
}

int32_t gfx_atlas_page_place(int32_t page, int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y) {
    AtlasPage *p = page_at(page);
    return p != nullptr && atlas_packer_place(&p->packer, w, h, cell_x, cell_y) ? 1 : 0;
}

void gfx_atlas_add_free_rect(int32_t page, int32_t x, int32_t y, int32_t width, int32_t height) {
    AtlasPage *p = page_at(page);
    if (p != nullptr) atlas_packer_add_free_rect(&p->packer, {x, y, width, height});
}

// The order is known only once the image has a page, so this belongs between placing and
// uploading. Swapping the first and third byte is its own inverse: a second call on the same
// pixels would undo the first.
void gfx_atlas_to_page_order(int32_t page, uint8_t *pixels, int32_t w, int32_t h) {
    AtlasPage *p = page_at(page);
    if (p == nullptr || !p->bgra || pixels == nullptr) return;
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < count; i++) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

int32_t gfx_atlas_upload(int32_t page, int32_t cell_x, int32_t cell_y, const uint8_t *pixels, int32_t w, int32_t h,
                         int32_t region_width, int32_t region_height) {
    AtlasPage *p = page_at(page);
    if (p == nullptr || pixels == nullptr || w <= 0 || h <= 0) return 0;
    // The region needs room for a 1-pixel border on each side; the sums are 64-bit so that a large
    // w or h cannot wrap.
    if (region_width < static_cast<int64_t>(w) + 2 || region_height < static_cast<int64_t>(h) + 2) return 0;
    // The image goes up from the caller's pixels and only the border strips
    // are built, which spares a copy of the whole block.
    SDL_Rect image = {cell_x, cell_y, w, h};
    if (!SDL_UpdateTexture(p->texture, &image, pixels, w * 4)) return 0;
    BlockPart parts[4];
    int32_t count = atlas_border_parts(w, h, region_width, region_height, parts);
    for (int32_t i = 0; i < count; i++) {
        const BlockPart &part = parts[i];
        uint8_t *strip = static_cast<uint8_t *>(malloc(static_cast<size_t>(part.width) * part.height * 4));
        if (strip == nullptr) return 0;
        atlas_fill_block_part(pixels, w, h, part, strip);
        // Parts are relative to the block, whose origin is the cell - 1. For a cell at x = 10 and
        // w = 5 the image covers 10 to 14, and the right-hand columns, at part.x = 6, start at 10
        // - 1 + 6 = 15.
        SDL_Rect rect = {cell_x - 1 + part.x, cell_y - 1 + part.y, part.width, part.height};
        bool uploaded = SDL_UpdateTexture(p->texture, &rect, strip, part.width * 4);
        free(strip);
        // A failure here leaves the image and earlier strips in the texture, and the region stays
        // reserved until it is released.
        if (!uploaded) return 0;
    }
    return 1;
}

// On a shared page only the bookkeeping changes; the old pixels stay in the texture until another
// upload covers them.
void gfx_atlas_release_region(int32_t page, int32_t x, int32_t y, int32_t width, int32_t height) {
    AtlasPage *p = page_at(page);
    if (p == nullptr || width < 1 || height < 1) return;
    if (!p->dedicated) {
        atlas_packer_release(&p->packer, {x, y, width, height});
        return;
    }
    // Trailing empty slots then leave the count, including older gaps: with pages 0 and 2 filled
    // and 1 empty, destroying 2 lowers the count from 3 to 1.
    destroy_page(page);
    while (g_table.count > 0 && g_table.pages[g_table.count - 1].texture == nullptr) g_table.count--;
}

// Clears the slots but keeps the configured size, and with the count back at 0
// gfx_set_atlas_page_size accepts a new size again.
void gfx_atlas_drop_pages(int32_t destroy) {
    for (AtlasPage &page : g_table.pages) {
        if (destroy && page.texture != nullptr) SDL_DestroyTexture(page.texture);
        page = AtlasPage{};
    }
    g_table.count = 0;
}

// Slots below this number can be empty, so a loop over them must expect null from gfx_atlas_page.
int32_t gfx_atlas_page_count(void) {
    return g_table.count;
}

// The pointer leads into the table itself, so once the page is destroyed it shows an empty slot or
// whichever page is made there next.
const AtlasPage *gfx_atlas_page(int32_t index) {
    return page_at(index);
}
