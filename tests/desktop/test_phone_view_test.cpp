// The native test phone's view gathering: the chunks of one update make one
// whole view of up to 64 words, whatever order they come in; a chunk of a
// newer revision starts over; a chunk that breaks the chunk rules is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

// Chunk `index` of `count` of a view of `total` words (word k is 100 + k)
// of game 4 at `revision`.
Envelope chunk(int32_t index, int32_t count, int32_t total, int32_t revision) {
    Envelope e;
    e.words[2] = 4;
    e.words[3] = 4;
    e.words[13] = std::min(16, total - 16 * index);
    e.words[14] = index;
    e.words[15] = count;
    e.words[16] = revision;
    e.words[17] = -7;
    for (int32_t k = 0; k < e.words[13]; ++k) e.words[18 + k] = 100 + 16 * index + k;
    return e;
}

std::vector<int32_t> view_words(int32_t total) {
    std::vector<int32_t> words;
    for (int32_t k = 0; k < total; ++k) words.push_back(100 + k);
    return words;
}

TEST(TestPhoneViews, ChunksOfOneUpdateMakeOneView) {
    struct Case {
        int32_t total;
        std::vector<int32_t> order;
    } const cases[] = {{14, {0}}, {16, {0}}, {33, {0, 1, 2}}, {64, {0, 1, 2, 3}}, {40, {2, 0, 1}}};
    for (const Case &c : cases) {
        ViewChunks chunks;
        const int32_t count = (c.total + 15) / 16;
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_TRUE(chunks.views().empty()) << c.total;  // nothing whole before the last chunk
            ASSERT_TRUE(chunks.add(chunk(c.order[i], count, c.total, 9)));
        }
        ASSERT_EQ(chunks.views().size(), 1u) << c.total;
        const SeatView &view = chunks.views().front();
        EXPECT_EQ(view.game, 4);
        EXPECT_EQ(view.revision, 9);
        EXPECT_EQ(view.hash, -7);
        EXPECT_EQ(view.words, view_words(c.total)) << c.total;
    }
}

TEST(TestPhoneViews, ANewerRevisionStartsOver) {
    ViewChunks chunks;
    ASSERT_TRUE(chunks.add(chunk(0, 3, 33, 5)));
    ASSERT_TRUE(chunks.add(chunk(1, 3, 33, 5)));
    // The update of revision 6 arrives whole; revision 5's last chunk never does.
    for (int32_t i : {0, 1, 2}) ASSERT_TRUE(chunks.add(chunk(i, 3, 33, 6)));
    ASSERT_EQ(chunks.views().size(), 1u);
    EXPECT_EQ(chunks.views().front().revision, 6);
    EXPECT_EQ(chunks.views().front().words, view_words(33));
    // Revision 5's lone chunk 2 after it makes no view.
    ASSERT_TRUE(chunks.add(chunk(2, 3, 33, 5)));
    EXPECT_EQ(chunks.views().size(), 1u);
}

TEST(TestPhoneViews, ChunksThatBreakTheRulesAreRefused) {
    Envelope index_past_count = chunk(0, 2, 20, 1);
    index_past_count.words[14] = 2;
    Envelope five_chunks = chunk(0, 2, 20, 1);
    five_chunks.words[15] = 5;
    Envelope no_words = chunk(0, 1, 5, 1);
    no_words.words[13] = 0;
    Envelope seventeen_words = chunk(0, 2, 20, 1);
    seventeen_words.words[13] = 17;
    for (const Envelope &bad : {index_past_count, five_chunks, no_words, seventeen_words}) {
        ViewChunks chunks;
        EXPECT_FALSE(chunks.add(bad));
        EXPECT_TRUE(chunks.views().empty());
    }
}

}  // namespace
}  // namespace talvex::desktop
