// Large blocks: a megabyte or more mapped on its own, smaller requests from
// the C library, and reallocation across the line keeping the contents.
#include "runtime/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace talvex::test {
namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

bool all_zero(const void *block, size_t size) {
    const uint8_t *bytes = static_cast<const uint8_t *>(block);
    for (size_t i = 0; i < size; i++) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(LargeBlocks, AMegabyteOrMoreIsMappedAndSmallerIsNot) {
    struct Case {
        size_t count, size;
        bool mapped;
    };
    const Case cases[] = {
        {1, 16, false}, {1, kMegabyte - 1, false}, {1, kMegabyte, true}, {1024, 2048, true}, {4, 3 * kMegabyte, true},
    };
    for (const Case &c : cases) {
        void *block = large_block_calloc(c.count, c.size);
        ASSERT_NE(block, nullptr) << c.count * c.size;
        EXPECT_EQ(large_block_is_mapped(block), c.mapped) << c.count * c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(all_zero(block, c.count * c.size)) << c.count * c.size;
        memset(block, 0xAB, c.count * c.size);  // every byte is ours
        large_block_free(block);
    }
    EXPECT_EQ(large_block_calloc(SIZE_MAX / 2, 4), nullptr);  // the product overflows
    EXPECT_EQ(large_block_malloc(SIZE_MAX - 4), nullptr);
    large_block_free(nullptr);
}

// Growing a small block past a megabyte and shrinking a large one below it
// move the contents between the two kinds.
TEST(LargeBlocks, ReallocationKeepsTheContentsAcrossTheLine) {
    uint8_t *block = static_cast<uint8_t *>(large_block_realloc(nullptr, 100));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 100; i++) block[i] = static_cast<uint8_t>(i);
    block = static_cast<uint8_t *>(large_block_realloc(block, 200));  // small to small
    block = static_cast<uint8_t *>(large_block_realloc(block, 2 * kMegabyte));
    ASSERT_TRUE(large_block_is_mapped(block));
    for (int i = 0; i < 100; i++) ASSERT_EQ(block[i], i);
    block[2 * kMegabyte - 1] = 7;
    block = static_cast<uint8_t *>(large_block_realloc(block, 3 * kMegabyte));  // large to larger
    ASSERT_TRUE(large_block_is_mapped(block));
    EXPECT_EQ(block[2 * kMegabyte - 1], 7);
    block = static_cast<uint8_t *>(large_block_realloc(block, 50));
    ASSERT_FALSE(large_block_is_mapped(block));
    for (int i = 0; i < 50; i++) ASSERT_EQ(block[i], i);
    large_block_free(block);
}

}  // namespace
}  // namespace talvex::test
