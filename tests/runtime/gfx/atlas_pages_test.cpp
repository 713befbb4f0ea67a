// Atlas pages on a software renderer: reserved blocks, dedicated pages, the
// device maximum, edge-replicated uploads and the page table's limits.
#include "runtime/gfx/atlas_pages.h"

#include <gtest/gtest.h>

#include "runtime/gfx/graphics.h"
#include "runtime/gfx/sprite_fixture.h"

namespace talvex::test {
namespace {

// Exercises the page table through real textures. A placement yields a page index and an image
// position, the page is then looked up by index, and uploads are checked by reading texels back.
// Tests share the renderer's size limit and the page table, and they expect index 0 for their
// first page, so each needs an empty table at its start. Pages must be dropped before the
// configured size can change.
class AtlasPages : public SpriteTest {
protected:
    // Overwrites the limit that the renderer reports, so a small device can be imitated. Call it
    // before making the pages it should affect.
    void set_device_max(int64_t size) {
        SDL_SetNumberProperty(SDL_GetRendererProperties(renderer_), SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER, size);
    }
};

TEST_F(AtlasPages, AFreshPageHoldsOnlyItsReservedBlocks) {
    int32_t x = 0, y = 0;
    // With no page yet, this placement creates page 0. Nothing is uploaded, so the texels read
    // below come from the page's creation.
    int32_t page = gfx_atlas_place(4, 4, &x, &y);
    ASSERT_EQ(page, 0);
    const AtlasPage *p = gfx_atlas_page(page);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->packer.width, 2048);
    EXPECT_FALSE(p->dedicated);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_SCALEMODE_NEAREST;
    SDL_GetTextureBlendMode(p->texture, &blend);
    SDL_GetTextureScaleMode(p->texture, &scale);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(scale, SDL_SCALEMODE_LINEAR);

    // Rows 0 to 5 lie above the first shelf, which starts at y = 6, so placed images do not reach
    // them.
    std::vector<Rgba> rows = page_texels(p->texture, {0, 0, 10, 6});
    auto at = [&](int px, int py) { return rows[py * 10 + px]; };
    for (int py = 0; py < 6; py++) {
        for (int px = 0; px < 10; px++) {
            Rgba expected = kClear;
            if (px >= 1 && px <= 2 && py >= 1 && py <= 2) expected = kWhite;
            // The second block is a 2 x 2 checker: (5, 1) and (6, 2) are magenta, the other two
            // grey.
            if (px >= 5 && px <= 6 && py >= 1 && py <= 2) expected = (px - 5) == (py - 1) ? kMagenta : kGrey;
            EXPECT_EQ(at(px, py), expected) << px << "," << py;
        }
    }
    // The zeros go up in bands: the last rows are clear too.
    for (const Rgba &texel : page_texels(p->texture, {2038, 2040, 10, 8})) ASSERT_EQ(texel, kClear);
}

TEST_F(AtlasPages, UploadsRepeatTheImageEdgesIntoTheBorder) {
    int32_t x = 0, y = 0;
    int32_t page = gfx_atlas_place(2, 1, &x, &y);
    ASSERT_EQ(page, 0);
    uint8_t image[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    // Works on the buffer in place, and both uploads below use that buffer, so it has to come
    // first.
    gfx_atlas_to_page_order(page, image, 2, 1);
    // x and y give the image position, while the last two sizes are those of the region: 2 + 2 = 4
    // by 1 + 2 = 3.
    ASSERT_EQ(gfx_atlas_upload(page, x, y, image, 2, 1, 4, 3), 1);
    // The region starts one pixel left of and above the image.
    std::vector<Rgba> block = page_texels(gfx_atlas_page(page)->texture, {x - 1, y - 1, 4, 3});
    const Rgba left{10, 20, 30, 255}, right{40, 50, 60, 255};
    // The image has a single row, so the border rows above and below are copies of it.
    for (int row = 0; row < 3; row++) {
        EXPECT_EQ(block[row * 4 + 0], left);
        EXPECT_EQ(block[row * 4 + 1], left);
        EXPECT_EQ(block[row * 4 + 2], right);
        EXPECT_EQ(block[row * 4 + 3], right);
    }
    EXPECT_EQ(gfx_atlas_upload(page, x, y, image, 2, 1, 3, 3), 0);  // region too small for the border

    // A kept, larger region: the edges repeat out to its edges.
    ASSERT_EQ(gfx_atlas_upload(page, x, y, image, 2, 1, 5, 4), 1);
    block = page_texels(gfx_atlas_page(page)->texture, {x - 1, y - 1, 5, 4});
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 5; column++) {
            // Column 0 is border and 1 the left pixel. Column 2 is the right pixel, which 3 and 4
            // repeat.
            EXPECT_EQ(block[row * 5 + column], column < 2 ? left : right) << column << "," << row;
        }
    }
}

TEST_F(AtlasPages, TooWideForASharedPageGetsAPageOfItsOwn) {
    int32_t x = 0, y = 0;
    ASSERT_EQ(gfx_atlas_place(10, 10, &x, &y), 0);
    // 1 + 2046 + 2 = 2049 passes the shared page's 2048.
    int32_t page = gfx_atlas_place(2046, 30, &x, &y);
    ASSERT_EQ(page, 1);
    const AtlasPage *p = gfx_atlas_page(page);
    EXPECT_TRUE(p->dedicated);
    // The page is made to measure: 2046 + 10 = 2056 wide and 30 + 8 = 38 high.
    EXPECT_EQ(p->packer.width, 2056);
    EXPECT_EQ(p->packer.height, 38);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(gfx_atlas_page_count(), 2);
    // Takes the region with its border, 2046 + 2 by 30 + 2. It is the only image there, so the
    // page goes with it.
    gfx_atlas_release_region(page, 1, 6, 2048, 32);
    EXPECT_EQ(gfx_atlas_page(page), nullptr);
    EXPECT_EQ(gfx_atlas_page_count(), 1);  // it was the highest slot
}

TEST_F(AtlasPages, EmptySlotsBelowTheCountAreReused) {
    int32_t x = 0, y = 0;
    ASSERT_EQ(gfx_atlas_place(3000, 10, &x, &y), 0);  // dedicated
    // Page 0 belongs to its one image, so a small image needs a new page.
    ASSERT_EQ(gfx_atlas_place(10, 10, &x, &y), 1);    // shared
    gfx_atlas_release_region(0, 1, 6, 3002, 12);
    EXPECT_EQ(gfx_atlas_page_count(), 2);  // slot 0 is empty but below slot 1
    // A new page takes the empty slot 0 rather than extending the table.
    EXPECT_EQ(gfx_atlas_create_page(256, 256, 0), 0);
}

TEST_F(AtlasPages, TheDeviceMaximumLimitsPagesAndDedicatedImages) {
    set_device_max(1500);
    // 1500 is not a power of two, so shared pages fall to 1024.
    EXPECT_EQ(gfx_atlas_page_size(), 1024);
    int32_t x = 0, y = 0;
    ASSERT_EQ(gfx_atlas_place(100, 100, &x, &y), 0);
    EXPECT_EQ(gfx_atlas_page(0)->packer.width, 1024);
    EXPECT_EQ(gfx_atlas_place(1491, 10, &x, &y), -1);  // 1491 + 10 > 1500: nothing made
    EXPECT_EQ(gfx_atlas_page_count(), 1);
    // Too wide for a shared page of 1024, but 1490 + 10 = 1500 just meets the device maximum.
    EXPECT_EQ(gfx_atlas_place(1490, 10, &x, &y), 1);
    EXPECT_EQ(gfx_atlas_page(1)->packer.width, 1500);

    gfx_atlas_drop_pages(1);
    // Below the smallest page size of 256, so no page can be made at all.
    set_device_max(200);
    EXPECT_EQ(gfx_atlas_page_size(), 0);
    EXPECT_EQ(gfx_atlas_place(10, 10, &x, &y), -1);
    EXPECT_EQ(gfx_atlas_page_count(), 0);
}

TEST_F(AtlasPages, ThePageSizeChangesOnlyWhileNoPageExists) {
    for (int32_t size : {3000, 128, 8192}) EXPECT_EQ(gfx_set_atlas_page_size(size), 0) << size;
    ASSERT_EQ(gfx_set_atlas_page_size(512), 1);
    int32_t x = 0, y = 0;
    ASSERT_EQ(gfx_atlas_place(10, 10, &x, &y), 0);
    EXPECT_EQ(gfx_atlas_page(0)->packer.width, 512);
    // 1024 is a valid size; it is refused because page 0 exists.
    EXPECT_EQ(gfx_set_atlas_page_size(1024), 0);
    gfx_atlas_drop_pages(1);
    // Also leaves the size at the 2048 that other tests here expect.
    EXPECT_EQ(gfx_set_atlas_page_size(2048), 1);
}

TEST_F(AtlasPages, NoRendererOrNoFreeSlotMakesNoPage) {
    // Slots are handed out in rising order until the table is full.
    for (int i = 0; i < kAtlasPageSlots; i++) ASSERT_EQ(gfx_atlas_create_page(8, 8, 1), i);
    EXPECT_EQ(gfx_atlas_create_page(8, 8, 1), -1);
    // Empties the table, so the next -1 comes from the missing renderer and not from a lack of
    // slots.
    gfx_atlas_drop_pages(1);
    gfx_hooks_set_renderer(nullptr, true);
    EXPECT_EQ(gfx_atlas_create_page(256, 256, 0), -1);
    int32_t x = 0, y = 0;
    EXPECT_EQ(gfx_atlas_place(10, 10, &x, &y), -1);
}

}  // namespace
}  // namespace talvex::test
