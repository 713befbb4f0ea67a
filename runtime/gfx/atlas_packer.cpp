// Best fit among freed rectangles, else shelves; merging free rectangles.
#include "runtime/gfx/atlas_packer.h"

#include <algorithm>

namespace {

// Widened before multiplying, as the product of two 32-bit sides can exceed 32 bits.
int64_t area(const AtlasRect &r) {
    return static_cast<int64_t>(r.width) * r.height;
}

// Moves the last entry into the gap, so the list keeps no order and an index held across this call
// may name another rectangle.
void remove_free_rect(AtlasPacker *packer, int32_t index) {
    packer->free_rects[index] = packer->free_rects[packer->free_count - 1];
    packer->free_count--;
}

// The smallest listed rectangle that holds rw x rh; the earliest on a tie.
int32_t best_fit(const AtlasPacker *packer, int32_t rw, int32_t rh) {
    int32_t best = -1;
    for (int32_t i = 0; i < packer->free_count; i++) {
        const AtlasRect &r = packer->free_rects[i];
        if (r.width < rw || r.height < rh) continue;
        if (best < 0 || area(r) < area(packer->free_rects[best])) best = i;
    }
    return best;
}

// Cuts the reservation from the rectangle's top-left corner and lists what is left: a strip to its
// right, rh high, and the full width below. Taking 12 x 4 from {1, 6, 20, 10} leaves {13, 6, 8, 4}
// and {1, 10, 20, 6}. The rectangle is copied first because the removal overwrites its slot; an
// exact fit gives strips without area, which the add ignores.
void place_in_free_rect(AtlasPacker *packer, int32_t index, int32_t rw, int32_t rh, int32_t *cell_x, int32_t *cell_y) {
    AtlasRect r = packer->free_rects[index];
    remove_free_rect(packer, index);
    atlas_packer_add_free_rect(packer, {r.x + rw, r.y, r.width - rw, rh});
    atlas_packer_add_free_rect(packer, {r.x, r.y + rh, r.width, r.height - rh});
    packer->placements++;
    *cell_x = r.x + 1;
    *cell_y = r.y + 1;
}

bool place_on_shelf(AtlasPacker *packer, int32_t rw, int32_t rh, int32_t *cell_x, int32_t *cell_y) {
    // Works on copies and stores them only after the height check, so a refused image leaves the
    // current shelf open for smaller ones.
    int32_t x = packer->shelf_x;
    int32_t y = packer->shelf_y;
    int32_t height = packer->shelf_height;
    // With a width of 256 and shelf_x at 200, a reservation 60 wide would end at 260, so a new
    // shelf opens directly below the tallest reservation of this one.
    if (static_cast<int64_t>(x) + rw > packer->width) {
        y += height;
        height = 0;
        x = kAtlasFirstShelfX;
    }
    if (static_cast<int64_t>(y) + rh > packer->height) return false;
    *cell_x = x + 1;
    *cell_y = y + 1;
    packer->shelf_x = x + rw;
    packer->shelf_y = y;
    packer->shelf_height = std::max(height, rh);
    packer->placements++;
    return true;
}

// The listed rectangle `rect` continues along a full edge, or -1.
int32_t find_mergeable(const AtlasPacker *packer, const AtlasRect &rect, bool *horizontal) {
    // Two rectangles match only when they touch and share the whole edge, so their union is again
    // an exact rectangle and covers no space still in use.
    for (int32_t i = 0; i < packer->free_count; i++) {
        const AtlasRect &r = packer->free_rects[i];
        if (r.y == rect.y && r.height == rect.height && (rect.x == r.x + r.width || rect.x + rect.width == r.x)) {
            *horizontal = true;
            return i;
        }
        if (r.x == rect.x && r.width == rect.width && (rect.y == r.y + r.height || rect.y + rect.height == r.y)) {
            *horizontal = false;
            return i;
        }
    }
    return -1;
}

AtlasRect merged(const AtlasRect &a, const AtlasRect &b, bool horizontal) {
    if (horizontal) {
        int32_t x = std::min(a.x, b.x);
        return {x, a.y, std::max(a.x + a.width, b.x + b.width) - x, a.height};
    }
    int32_t y = std::min(a.y, b.y);
    return {a.x, y, a.width, std::max(a.y + a.height, b.y + b.height) - y};
}

}  // namespace

void atlas_packer_init(AtlasPacker *packer, int32_t width, int32_t height) {
    packer->width = width;
    packer->height = height;
    atlas_packer_reset(packer);
}

// Entries of free_rects at or past free_count are not read, so clearing the count is enough to
// empty the list.
void atlas_packer_reset(AtlasPacker *packer) {
    packer->shelf_x = kAtlasFirstShelfX;
    packer->shelf_y = kAtlasFirstShelfY;
    packer->shelf_height = 0;
    packer->placements = 0;
    packer->free_count = 0;
}

bool atlas_packer_place(AtlasPacker *packer, int32_t w, int32_t h, int32_t *cell_x, int32_t *cell_y) {
    if (w <= 0 || h <= 0 || w > packer->width || h > packer->height) return false;
    int32_t rw = w + 2;
    int32_t rh = h + 2;
    int32_t fit = best_fit(packer, rw, rh);
    if (fit >= 0) {
        place_in_free_rect(packer, fit, rw, rh, cell_x, cell_y);
        return true;
    }
    return place_on_shelf(packer, rw, rh, cell_x, cell_y);
}

void atlas_packer_add_free_rect(AtlasPacker *packer, AtlasRect rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    bool horizontal = false;
    // A merge can create a new full edge, so the search starts over with the grown rectangle. {1,
    // 6, 10, 4} joins {11, 6, 10, 4} into {1, 6, 20, 4}, which can then join {1, 10, 20, 6}. Each
    // pass takes one entry off the list, so the loop ends.
    for (int32_t i = find_mergeable(packer, rect, &horizontal); i >= 0; i = find_mergeable(packer, rect, &horizontal)) {
        rect = merged(rect, packer->free_rects[i], horizontal);
        remove_free_rect(packer, i);
    }
    if (packer->free_count < kAtlasFreeRectLimit) {
        packer->free_rects[packer->free_count++] = rect;
        return;
    }
    // Reached only when nothing merged, since a merge would have freed a slot. On equal areas the
    // listed entry stays.
    int32_t smallest = 0;
    for (int32_t i = 1; i < packer->free_count; i++) {
        if (area(packer->free_rects[i]) < area(packer->free_rects[smallest])) smallest = i;
    }
    if (area(packer->free_rects[smallest]) < area(rect)) packer->free_rects[smallest] = rect;
}

void atlas_packer_release(AtlasPacker *packer, AtlasRect region) {
    // The region must be the whole reservation with its border, not just the image's cell. When
    // the last image leaves, the reset recovers the shelves and any space the full list had
    // dropped, which adding one rectangle could not.
    if (packer->placements > 1) {
        packer->placements--;
        atlas_packer_add_free_rect(packer, region);
        return;
    }
    atlas_packer_reset(packer);
}

bool atlas_page_size_acceptable(int32_t size) {
    // A power of two has a single bit set, so size & (size - 1) is 0: 2048 & 2047 is 0, while 1000
    // & 999 is 992.
    bool power_of_two = size > 0 && (size & (size - 1)) == 0;
    return power_of_two && size >= kAtlasMinPageSize && size <= kAtlasMaxPageSize;
}

// A configured 4096 on a device with a maximum of 3000 gives 2048. With the maximum unknown, the
// configured size is its own cap.
int32_t atlas_effective_page_size(int32_t configured, int64_t device_max) {
    int64_t cap = device_max > 0 ? std::min<int64_t>(device_max, INT32_MAX) : configured;
    if (cap < kAtlasMinPageSize) return 0;
    int64_t limit = std::min<int64_t>(configured, cap);
    int32_t size = 1;
    while (static_cast<int64_t>(size) * 2 <= limit) size *= 2;
    return size;
}

// The margins are the first shelf's origin plus the border on both sides: 1 + 2 across and 6 + 2
// down. On a page of 256 the largest image is 253 x 248, whose 255 x 250 reservation ends exactly
// at 256 both ways.
bool atlas_fits_shared_page(int32_t w, int32_t h, int32_t page_size) {
    return w > 0 && h > 0 && w <= page_size - 3 && h <= page_size - 8;
}
