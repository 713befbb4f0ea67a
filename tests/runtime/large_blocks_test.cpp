// Large blocks: a megabyte or more mapped on its own, smaller requests from
// the C library, reallocation across the line keeping the contents, and
// blocks made elsewhere going back to where they came from.
#include "runtime/large_blocks.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// A mapped block moves to a C library block when shrunk below a megabyte;
// a C library block stays one, whatever its size.
TEST(LargeBlocks, ReallocationKeepsTheContentsAcrossTheLine) {
    uint8_t *block = static_cast<uint8_t *>(large_block_realloc(nullptr, 2 * kMegabyte));
    ASSERT_TRUE(large_block_is_mapped(block));
    for (int i = 0; i < 100; i++) block[i] = static_cast<uint8_t>(i);
    block[2 * kMegabyte - 1] = 7;
    block = static_cast<uint8_t *>(large_block_realloc(block, 3 * kMegabyte));  // large to larger
    ASSERT_TRUE(large_block_is_mapped(block));
    EXPECT_EQ(block[2 * kMegabyte - 1], 7);
    block = static_cast<uint8_t *>(large_block_realloc(block, 50));
    ASSERT_FALSE(large_block_is_mapped(block));
    for (int i = 0; i < 50; i++) ASSERT_EQ(block[i], i);
    block = static_cast<uint8_t *>(large_block_realloc(block, 2 * kMegabyte));  // small to large
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(large_block_is_mapped(block));
    for (int i = 0; i < 50; i++) ASSERT_EQ(block[i], i);
    block[2 * kMegabyte - 1] = 9;
    large_block_free(block);
}

// A block of the C library, even a page-aligned one, is freed and grown by
// the C library: nothing is read in front of it.
TEST(LargeBlocks, ABlockMadeElsewhereGoesBackToTheCLibrary) {
    void *small = malloc(24);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(large_block_is_mapped(small));
    large_block_free(small);

    void *aligned = aligned_alloc(4096, 8192);
    ASSERT_NE(aligned, nullptr);
    EXPECT_FALSE(large_block_is_mapped(aligned));
    large_block_free(aligned);

    char *grown = static_cast<char *>(malloc(8));
    ASSERT_NE(grown, nullptr);
    memcpy(grown, "kept", 5);
    grown = static_cast<char *>(large_block_realloc(grown, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "kept");
    free(grown);
}

// SDL holds blocks of its own allocator before the take (the environment
// copy among them): they are freed there, through SDL's shut-down too, while
// blocks made after the take are ours. A second take keeps the first's
// record of where SDL's blocks came from.
TEST(LargeBlocks, SdlsBlocksFromBeforeTheTakeGoBackToItsAllocator) {
    ASSERT_TRUE(SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "TALVEX_LARGE_BLOCKS_TEST", "before", true));
    void *before = SDL_malloc(2 * kMegabyte);
    char *text = SDL_strdup("made before the take");
    ASSERT_TRUE(before != nullptr && text != nullptr);

    bool taken = large_blocks_take_sdl_allocations();
    EXPECT_EQ(large_blocks_take_sdl_allocations(), taken);
    EXPECT_FALSE(large_block_is_mapped(before));
    SDL_free(before);
    SDL_free(text);

    void *after = SDL_malloc(2 * kMegabyte);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(large_block_is_mapped(after), taken);
    after = SDL_realloc(after, 64);
    EXPECT_FALSE(large_block_is_mapped(after));
    SDL_free(after);
    SDL_free(SDL_strdup("made after the take"));
    ASSERT_TRUE(SDL_Init(0));
    SDL_Quit();
}
}  // namespace
}  // namespace talvex::test
