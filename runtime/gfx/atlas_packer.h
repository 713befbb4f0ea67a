// Space inside one atlas page: where the next image goes and what comes back
// when an image leaves. Free of SDL so it can be measured and tested alone.
//
// Images are placed with a 1-pixel border: an image of w x h reserves a
// region of (w + 2) x (h + 2) and sits at the region's top-left + 1. Rows 0
// to 5 of a page hold only the reserved white and checker blocks, so the
// first shelf starts at row 6. A placement first looks for the best-fitting
// freed rectangle; otherwise it goes onto the current shelf, or a new shelf
// below it. Shelves never give space back; freed regions return through the
// free-rectangle list, merged with neighbours of the same span.
#pragma once

#include <cstdint>

struct AtlasRect {
    int32_t x, y, width, height;
    bool operator==(const AtlasRect &) const = default;
};

inline constexpr int32_t kAtlasFreeRectLimit = 256;
inline constexpr int32_t kAtlasFirstShelfX = 1;
inline constexpr int32_t kAtlasFirstShelfY = 6;
inline constexpr int32_t kAtlasMinPageSize = 256;
inline constexpr int32_t kAtlasMaxPageSize = 4096;

struct AtlasPacker {
    int32_t width, height;
    int32_t shelf_x;       // next free x on the current shelf
    int32_t shelf_y;       // top of the current shelf
    int32_t shelf_height;  // tallest reservation on the current shelf
    int32_t placements;    // images placed and not yet released
    int32_t free_count;
    AtlasRect free_rects[kAtlasFreeRectLimit];
};

// A fresh page of width x height: first shelf, nothing placed, nothing freed.
void atlas_packer_init(AtlasPacker *packer, int32_t width, int32_t height);

// Empties the page's bookkeeping (the size stays).
void atlas_packer_reset(AtlasPacker *packer);

// Places an image of w x h. True with the image's top-left cell; false when
// the page has no room (the shelves are left as they were).
bool atlas_packer_place(AtlasPacker *packer, int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y);

// Adds a rectangle to the free list, merged with listed rectangles it
// continues. A full list keeps the larger of the new rectangle and its
// smallest entry; the other's space is lost until the page is reset.
void atlas_packer_add_free_rect(AtlasPacker *packer, AtlasRect rect);

// Gives a reserved region back. The last image leaving resets the page.
void atlas_packer_release(AtlasPacker *packer, AtlasRect region);

// Page sizes: a power of two from 256 to 4096.
bool atlas_page_size_acceptable(int32_t size);

// The page size to use: the largest power of two not above the configured
// size nor the device maximum (`device_max` <= 0: unknown); 0 when the
// device cannot take a page of 256.
int32_t atlas_effective_page_size(int32_t configured, int64_t device_max);

// Whether an image of w x h, with its border and below the reserved rows,
// fits a shared page of `page_size`.
bool atlas_fits_shared_page(int32_t w, int32_t h, int32_t page_size);

// Size of a page made for one image too large for a shared page.
inline constexpr int32_t kAtlasDedicatedExtraWidth = 10;
inline constexpr int32_t kAtlasDedicatedExtraHeight = 8;
