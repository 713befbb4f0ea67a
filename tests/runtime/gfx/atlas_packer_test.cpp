// Placement inside a page, freed space and page sizes, without SDL.
#include "runtime/gfx/atlas_packer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/gfx/atlas_border.h"

// Checks the shelf packer, the page size rules and the border fill on plain structs and byte
// buffers. The packer tests drive one fixture: place returns the image position, which lies one
// pixel right of and below its region, while release and the free list work in whole regions that
// include the border. Placing and releasing change the same shelf, free list and placement count,
// so the order of calls in a test decides its expected numbers. The border tests compare blocks
// assembled from parts with blocks filled in one go.
void PrintTo(const AtlasRect &r, std::ostream *os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

struct Cell {
    int32_t x, y;
    // EXPECT_EQ on two cells needs this comparison.
    bool operator==(const Cell &) const = default;
};

class Packer : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so every test begins with an empty 2048 x 2048
    // page.
    void SetUp() override { atlas_packer_init(&packer_, 2048, 2048); }

    Cell place(int32_t w, int32_t h) {
        // EXPECT_TRUE does not stop the test, so the cell needs a defined value to return after a
        // refusal.
        Cell cell = {-1, -1};
        EXPECT_TRUE(atlas_packer_place(&packer_, w, h, &cell.x, &cell.y)) << w << "x" << h;
        return cell;
    }

    // Copies the used front part of the fixed array, in list order. The comparisons therefore
    // check the order of the entries as well as their values.
    std::vector<AtlasRect> free_rects() const {
        return std::vector<AtlasRect>(packer_.free_rects, packer_.free_rects + packer_.free_count);
    }

    AtlasPacker packer_;
};

void PrintTo(const Cell &c, std::ostream *os) {
    *os << "(" << c.x << ", " << c.y << ")";
}

TEST_F(Packer, ShelvesFillLeftToRightThenStartBelow) {
    EXPECT_EQ(place(100, 40), (Cell{2, 7}));  // region (1, 6, 102, 42)
    // The first region ends at 1 + 102 = 103, so this one starts there and its image sits at 104.
    EXPECT_EQ(place(50, 50), (Cell{104, 7}));
    // The shelf grows to its tallest region: 50 + 2 = 52 replaces 42.
    EXPECT_EQ(packer_.shelf_height, 52);
    EXPECT_EQ(packer_.shelf_x, 155);
    // 155 + 1902 passes 2048: a new shelf at y = 6 + 52.
    EXPECT_EQ(place(1900, 10), (Cell{2, 59}));
    EXPECT_EQ(packer_.shelf_y, 58);
    EXPECT_EQ(packer_.shelf_height, 12);
    EXPECT_EQ(packer_.placements, 3);
}

TEST_F(Packer, AFullPageRefusesAndKeepsItsShelf) {
    // The region is 2047 wide and starts at x = 1, so it ends exactly at 2048 and leaves the shelf
    // no width.
    place(2045, 2000);  // shelf 6..2008
    // A copy by value, kept to show that a refused placement does not open a new shelf.
    AtlasPacker before = packer_;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(atlas_packer_place(&packer_, 10, 39, &x, &y));  // 2008 + 41 > 2048
    EXPECT_EQ(packer_.shelf_x, before.shelf_x);
    EXPECT_EQ(packer_.shelf_y, before.shelf_y);
    EXPECT_EQ(packer_.shelf_height, before.shelf_height);
    EXPECT_EQ(packer_.placements, 1);
    EXPECT_EQ(place(10, 38), (Cell{2, 2009}));  // 2008 + 40 just fits
}

TEST_F(Packer, AFreedRegionIsReusedWithItsRemaindersListed) {
    place(100, 40);
    place(50, 50);
    // Release takes the region, not the image position: (2, 7) with 100 x 40 becomes (1, 6, 102,
    // 42). The second image stays, so the page is not reset and the space is listed.
    atlas_packer_release(&packer_, {1, 6, 102, 42});
    EXPECT_EQ(free_rects(), (std::vector<AtlasRect>{{1, 6, 102, 42}}));
    EXPECT_EQ(place(60, 20), (Cell{2, 7}));
    // The 62 x 22 region is cut from the top left corner. The right remainder keeps its height (1
    // + 62 = 63, 102 - 62 = 40), and the lower one takes the full width (6 + 22 = 28, 42 - 22 =
    // 20).
    EXPECT_EQ(free_rects(), (std::vector<AtlasRect>{{63, 6, 40, 22}, {1, 28, 102, 20}}));
    EXPECT_EQ(packer_.shelf_x, 155);  // the shelf was not used
}

TEST_F(Packer, BestFitTakesTheSmallestAreaThenTheEarliest) {
    atlas_packer_add_free_rect(&packer_, {500, 500, 100, 100});
    atlas_packer_add_free_rect(&packer_, {900, 900, 30, 30});
    atlas_packer_add_free_rect(&packer_, {700, 700, 30, 30});
    // A 12 x 12 region fits all three. The two of area 900 beat the one of 10000, and the one
    // listed first wins the tie.
    EXPECT_EQ(place(10, 10), (Cell{901, 901}));
    // 92 x 92 fits in neither the other 30 x 30 space nor the remainders, which leaves the 100 x
    // 100 one.
    EXPECT_EQ(place(90, 90), (Cell{501, 501}));
}

TEST_F(Packer, NeighboursMergeAlongWholeEdges) {
    // Two side by side with the same y and height, then one below the pair.
    atlas_packer_add_free_rect(&packer_, {10, 10, 20, 5});
    // Starts at 10 + 20 = 30, where the first ends, so the two become one entry 35 wide.
    atlas_packer_add_free_rect(&packer_, {30, 10, 15, 5});
    EXPECT_EQ(free_rects(), (std::vector<AtlasRect>{{10, 10, 35, 5}}));
    // Matches the merged entry's x and width and starts at its lower edge, 10 + 5 = 15, so the
    // heights add up to 13.
    atlas_packer_add_free_rect(&packer_, {10, 15, 35, 8});
    EXPECT_EQ(free_rects(), (std::vector<AtlasRect>{{10, 10, 35, 13}}));
    // A rectangle that only touches at a part of an edge stays apart.
    atlas_packer_add_free_rect(&packer_, {45, 10, 5, 6});
    // The new rectangle starts at the right edge, 10 + 35 = 45, but is 6 high against 13, and a
    // merge would not give a rectangle.
    EXPECT_EQ(free_rects().size(), 2u);
    // One that bridges two listed rectangles merges with both in turn.
    atlas_packer_add_free_rect(&packer_, {100, 0, 10, 4});
    atlas_packer_add_free_rect(&packer_, {120, 0, 10, 4});
    atlas_packer_add_free_rect(&packer_, {110, 0, 10, 4});
    EXPECT_EQ(free_rects().back(), (AtlasRect{100, 0, 30, 4}));
    EXPECT_EQ(free_rects().size(), 3u);
}

TEST_F(Packer, AFullFreeListKeepsTheLargerSpace) {
    // Entries lie on a diagonal with gaps between them, so none merge and the list really fills.
    // Entry 7 is 4 x 5, the others 4 x 4.
    for (int i = 0; i < kAtlasFreeRectLimit; i++)
        atlas_packer_add_free_rect(&packer_, {i * 10, i * 10, 4, 4 + (i == 7)});
    ASSERT_EQ(packer_.free_count, kAtlasFreeRectLimit);
    atlas_packer_add_free_rect(&packer_, {5000, 5000, 2, 2});  // smaller than every entry: lost
    EXPECT_EQ(packer_.free_count, kAtlasFreeRectLimit);
    for (const AtlasRect &r : free_rects()) EXPECT_NE(r.x, 5000);
    atlas_packer_add_free_rect(&packer_, {6000, 6000, 9, 9});  // replaces the first smallest (index 0)
    EXPECT_EQ(packer_.free_rects[0], (AtlasRect{6000, 6000, 9, 9}));
    // The replacement is written into the slot it takes over, so the other entries keep their
    // indexes.
    EXPECT_EQ(packer_.free_rects[7], (AtlasRect{70, 70, 4, 5}));
}

TEST_F(Packer, TheLastImageLeavingResetsThePage) {
    place(100, 40);
    place(50, 50);
    atlas_packer_release(&packer_, {103, 6, 52, 52});
    // One image is still on the page, so its neighbour's space is listed rather than the page
    // reset.
    EXPECT_EQ(packer_.free_count, 1);
    atlas_packer_release(&packer_, {1, 6, 102, 42});
    EXPECT_EQ(packer_.placements, 0);
    EXPECT_EQ(packer_.free_count, 0);
    // The shelf is back at its start. Without the reset, a 300 x 300 image would fit neither freed
    // region and would land at x = 156.
    EXPECT_EQ(place(300, 300), (Cell{2, 7}));
}

TEST(AtlasPageSize, ConfiguredSizeLimitedByTheDevice) {
    struct Case {
        int32_t configured;
        // Held in 64 bits: the row with 1 << 40 would become 0 if it were narrowed to 32 bits.
        int64_t device_max;
        int32_t expected;
    };
    const Case cases[] = {
        {2048, 16384, 2048}, {2048, 0, 2048},    {2048, 1500, 1024}, {2048, 200, 0},
        {2048, 256, 256},    {4096, 3000, 2048}, {256, 255, 0},      {2048, int64_t{1} << 40, 2048},
    };
    // A device maximum of 0 sets no limit. Otherwise a configured size that is too large drops to
    // the greatest power of two that fits, so 1500 gives 1024, and a result below 256 becomes 0.
    for (const Case &c : cases) {
        EXPECT_EQ(atlas_effective_page_size(c.configured, c.device_max), c.expected)
            << c.configured << " on " << c.device_max;
    }
    // Refused for not being a power of two, for lying below 256 or above 4096, or for not being
    // positive.
    for (int32_t size : {3000, 128, 8192, 0, -2048}) EXPECT_FALSE(atlas_page_size_acceptable(size)) << size;
    for (int32_t size : {256, 2048, 4096}) EXPECT_TRUE(atlas_page_size_acceptable(size)) << size;
}

TEST(AtlasPageSize, SharedPagesTakeImagesUpToTheirBorders) {
    // Both limits are met exactly: 1 + 2045 + 2 = 2048 across and 6 + 2040 + 2 = 2048 down. One
    // pixel more either way is refused below.
    EXPECT_TRUE(atlas_fits_shared_page(2045, 2040, 2048));
    EXPECT_FALSE(atlas_fits_shared_page(2046, 10, 2048));
    EXPECT_FALSE(atlas_fits_shared_page(10, 2041, 2048));
    EXPECT_FALSE(atlas_fits_shared_page(0, 10, 2048));
}

// The image and the border parts around it cover the block once, and each
// part holds what the whole block holds there.
TEST(AtlasBorder, ThePartsAroundTheImageMakeUpTheBlock) {
    // Only the first byte of each pixel carries a letter, which is the byte the checks read.
    const uint8_t image[6 * 4] = {'a', 0, 0, 0, 'b', 0, 0, 0, 'c', 0, 0, 0,
                                  'd', 0, 0, 0, 'e', 0, 0, 0, 'f', 0, 0, 0};  // 3 x 2: abc / def
    struct Case {
        int32_t block_width, block_height, parts;
    };
    // 5 x 4 is the image with a border of one pixel. 7 x 6 leaves wider strips on the right and
    // below.
    for (const Case &c : {Case{5, 4, 4}, Case{7, 6, 4}}) {
        std::vector<uint8_t> whole(static_cast<size_t>(c.block_width) * c.block_height * 4);
        atlas_fill_bordered_block(image, 3, 2, c.block_width, c.block_height, whole.data());
        std::vector<int> covered(static_cast<size_t>(c.block_width) * c.block_height, 0);
        // The image itself counts as cover for its own pixels, at (1, 1) in the block, since the
        // parts leave it out.
        for (int y = 1; y <= 2; y++) {
            for (int x = 1; x <= 3; x++) covered[y * c.block_width + x]++;
        }
        BlockPart parts[4];
        ASSERT_EQ(atlas_border_parts(3, 2, c.block_width, c.block_height, parts), c.parts);
        for (int i = 0; i < c.parts; i++) {
            const BlockPart &part = parts[i];
            std::vector<uint8_t> filled(static_cast<size_t>(part.width) * part.height * 4);
            atlas_fill_block_part(image, 3, 2, part, filled.data());
            for (int y = 0; y < part.height; y++) {
                for (int x = 0; x < part.width; x++) {
                    // Turns a position inside the part into an index in the whole block.
                    int at = (part.y + y) * c.block_width + part.x + x;
                    covered[at]++;
                    EXPECT_EQ(filled[(y * part.width + x) * 4], whole[at * 4]) << part.x + x << "," << part.y + y;
                }
            }
        }
        // 0 would be a gap between the parts, 2 an overlap.
        for (int count : covered) ASSERT_EQ(count, 1) << c.block_width;
    }
}

TEST(AtlasBorder, EdgesRepeatToTheBlockEdges) {
    // A 2 x 2 image a b / c d in a 5 x 4 block (a kept, larger region).
    const uint8_t image[16] = {'a', 0, 0, 0, 'b', 0, 0, 0, 'c', 0, 0, 0, 'd', 0, 0, 0};
    uint8_t block[5 * 4 * 4];
    atlas_fill_bordered_block(image, 2, 2, 5, 4, block);
    // The image sits at (1, 1), so column 0 repeats a and columns 3 and 4 repeat b. Row 0 repeats
    // the upper image row and row 3 the lower.
    const char *expected[] = {"aabbb", "aabbb", "ccddd", "ccddd"};
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 5; x++) EXPECT_EQ(block[(y * 5 + x) * 4], expected[y][x]) << x << "," << y;
    }
}

}  // namespace
