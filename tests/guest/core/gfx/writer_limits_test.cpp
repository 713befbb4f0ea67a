// The writer at the edges of every pool: what fits, what is refused, and
// which header words count each refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/guest_functions.h"
#include "writer_fixture.h"

namespace guest_test {
namespace {

using namespace gfx_cmd;

// Brings each pool of the command writer to its last free place, sends the commands that no longer
// fit, and compares the header words with the expected counts. The first test runs a table of such
// cases, and the others read back the stored bytes and floats for long texts, cut texts, and lines
// and rects in their shared pool. Texts are registered under hashed keys, and text_of_key returns
// a copy of one after freeing the buffer it was handed.
std::string text_of_key(uint32_t key) {
    char *text = aot_text_of_key(key);
    std::string copy = text != nullptr ? text : "";
    free(text);
    return copy;
}

struct WordIs {
    Word word;
    int32_t value;
};

// Only the words listed in expected are compared, so a case says nothing about the others.
struct LimitCase {
    const char *name;
    std::function<void()> fill;  // brings a pool to its edge
    std::function<void()> act;   // the commands at the edge
    std::vector<WordIs> expected;
};

class WriterLimits : public WriterTest {
protected:
    static void lines(int n) {
        for (int i = 0; i < n; ++i) gfx_emit_line(0, 0, 1, 1, 1, 1, 1, 1);
    }
    static void rects(int n) {
        for (int i = 0; i < n; ++i) gfx_fill_rect(0, 0, 1, 1, 1, 1, 1, 1);
    }
    // Expects the opening to be refused, so it suits only cases where the run cannot fit. An
    // accepted run would also stay open, since the token is not kept.
    static void one_sprite_run(int32_t capacity) { EXPECT_EQ(gfx_sprite_writer_begin(capacity, -1, 0, 0, 0, 0, 0), 0); }
};

TEST_F(WriterLimits, EveryPoolRefusesAtItsEdgeAndCountsIt) {
    const uint32_t short_text = text_of_length(5);
    // A text takes its length plus a closing zero: 65,000 + 535 + 1 = 65,536 fills the byte pool
    // exactly, while 600 letters would need 65,601.
    const uint32_t fits = text_of_length(535);
    const uint32_t too_long = text_of_length(600);
    // Clip pops use order entries and no pool, so in these cases the order list alone is full. A
    // refused line, rect, text or clip then counts under both the order word and its own; opening
    // a sprite run only looks for room, so the order word stays 0.
    auto full_order = [] { fill_order_list(kMaxOrder); };
    const LimitCase cases[] = {
        {"4,000 rects leave 6,000 lines",
         [] { rects(4000); },
         [] { lines(6001); },
         {{kWordRects, 4000}, {kWordLines, 6000}, {kWordLinesRefused, 1}, {kWordOrderCount, 10000}}},
        {"10,000 lines leave no rect",
         [] { lines(10000); },
         [] {
             // Lines and rects share 10,000 places, so neither fits now, and each refusal goes to
             // the word of its own kind. In the case above, 4,000 rects leave 10,000 - 4,000 =
             // 6,000 lines.
             rects(1);
             lines(1);
         },
         {{kWordLines, 10000}, {kWordRects, 0}, {kWordRectsRefused, 1}, {kWordLinesRefused, 1}}},
        {"the 16,657th line",
         full_order,
         [] { lines(1); },
         {{kWordOrderRefused, 1}, {kWordLinesRefused, 1}, {kWordLines, 0}, {kWordOrderCount, kMaxOrder}}},
        {"the 16,657th rect",
         full_order,
         [] { rects(1); },
         {{kWordOrderRefused, 1}, {kWordRectsRefused, 1}, {kWordRects, 0}}},
        {"the 16,657th text",
         full_order,
         [&] { gfx_emit_text(1, short_text, 0, 0, 1, 1, 1, 1); },
         {{kWordOrderRefused, 1}, {kWordTextsRefused, 1}, {kWordTexts, 0}, {kWordTextBytes, 0}}},
        {"the 16,657th clip push",
         full_order,
         [] { gfx_clip_begin(0, 0, 1, 1); },
         {{kWordOrderRefused, 1}, {kWordClipsRefused, 1}, {kWordClips, 0}}},
        {"the 16,657th clip pop", full_order, [] { gfx_clip_end(); }, {{kWordOrderRefused, 1}, {kWordClipsRefused, 1}}},
        {"a sprite run opening on a full order list",
         full_order,
         [] { one_sprite_run(3); },
         {{kWordOrderRefused, 0}, {kWordInstancesRefused, 3}, {kWordRunsRefused, 1}, {kWordRuns, 0}}},
        {"535 bytes at byte 65,000",
         [] { word(kWordTextBytes) = 65000; },
         [&] { gfx_emit_text(1, fits, 0, 0, 1, 1, 1, 1); },
         {{kWordTexts, 1}, {kWordTextBytes, kMaxTextBytes}, {kWordTextsRefused, 0}}},
        {"600 bytes at byte 65,000",
         [] { word(kWordTextBytes) = 65000; },
         [&] { gfx_emit_text(1, too_long, 0, 0, 1, 1, 1, 1); },
         {{kWordTexts, 0}, {kWordTextBytes, 65000}, {kWordTextsRefused, 1}, {kWordOrderCount, 0}}},
        {"the 2,049th text",
         [&] {
             // At 6 bytes each, 2,048 texts use 12,288 bytes, far from the byte limit, so it is
             // the number of texts that refuses the next one.
             for (int i = 0; i < kMaxTexts; ++i) gfx_emit_text(1, short_text, 0, 0, 1, 1, 1, 1);
         },
         [&] { gfx_emit_text(1, short_text, 0, 0, 1, 1, 1, 1); },
         {{kWordTexts, kMaxTexts}, {kWordTextBytes, 6 * kMaxTexts}, {kWordTextsRefused, 1}}},
        {"the 257th clip",
         [] {
             for (int i = 0; i < kMaxClips; ++i) gfx_clip_begin(0, 0, 1, 1);
         },
         [] { gfx_clip_begin(0, 0, 1, 1); },
         {{kWordClips, kMaxClips}, {kWordClipsRefused, 1}}},
        {"the 4,097th sprite run",
         [] {
             // Each call commits a run of one instance, so the run pool and the instance pool
             // become full together.
             for (int i = 0; i < kMaxRuns; ++i) gfx_draw_sprite_rotated(1, 0, 0, 1, 1, 0, 255);
         },
         [] { one_sprite_run(1); },
         {{kWordRuns, kMaxRuns}, {kWordInstances, kMaxInstances}, {kWordInstancesRefused, 1}, {kWordRunsRefused, 1}}},
        {"a run wider than the instances left",
         [] { word(kWordInstances) = 4000; },
         [] { one_sprite_run(97); },
         {{kWordInstancesRefused, 97}, {kWordRunsRefused, 1}}},
    };
    for (const LimitCase &c : cases) {
        // Clears the counts of the previous case, including header words that a fill wrote
        // directly to pose as a nearly full pool, such as 4,000 instances, which leave room for 96
        // and not 97.
        gfx_reset_commands();
        c.fill();
        c.act();
        for (const WordIs &e : c.expected) EXPECT_EQ(word(e.word), e.value) << c.name << ": word " << e.word;
    }
}

TEST_F(WriterLimits, ALongTextKeepsItsFirst1024BytesAndAZero) {
    const uint32_t key = text_of_length(2000);
    // A start other than 0 shows that the text is appended after the bytes in use and that its
    // span records that offset.
    word(kWordTextBytes) = 100;
    gfx_emit_text(7, key, 3, 4, 0.5f, 0.25f, 1, 1);
    EXPECT_EQ(word(kWordTextBytes), 100 + 1025);
    const int32_t *span = gfx_cmd_i32 + record_at(kTextWordRecords, 0);
    EXPECT_EQ(span[0], 7);
    EXPECT_EQ(span[1], 100);
    // The span's length leaves out the closing zero, although the byte count above includes it.
    EXPECT_EQ(span[2], 1024);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gfx_cmd_u8 + 100), 1024), text_of_key(key).substr(0, 1024));
    EXPECT_EQ(gfx_cmd_u8[100 + 1024], 0);
    const float *place = gfx_cmd_f32 + record_at(kTextFloatRecords, 0);
    EXPECT_EQ(std::vector<float>(place, place + 6), (std::vector<float>{3, 4, 0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(order_entry(0), kKindText * kOrderKindScale + 0);
}

// A text held in a guest byte array is cut to its max_length.
TEST_F(WriterLimits, ATextIsCutToItsMaxLength) {
    const uint32_t array = talvex::fnv1a("buffer");
    uint8_t bytes[8] = {'h', 'e', 'l', 'l', 'o', '!', '!', '!'};
    int32_t length = 8, max_length = 5;
    aot_bind_u8_array(array, 0, bytes, 8);
    // The length and its limit are separate scalars, found under the hash of the array's name with
    // a suffix, so both must be bound before the text is emitted.
    aot_bind_i32_scalar(talvex::fnv1a("buffer.length"), &length);
    aot_bind_i32_scalar(talvex::fnv1a("buffer.max_length"), &max_length);
    gfx_emit_text(1, array, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(gfx_cmd_i32[record_at(kTextWordRecords, 0) + 2], 5);
    // The comparison stops at the zero written after the fifth letter; the exclamation marks from
    // the array must not follow.
    EXPECT_STREQ(reinterpret_cast<const char *>(gfx_cmd_u8), "hello");
}

TEST_F(WriterLimits, LinesAndRectsFillThePoolFromBothEnds) {
    gfx_emit_line(1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f);
    gfx_fill_rect(5, 6, 7, 8, 0.5f, 0.6f, 0.7f, 0.8f);
    gfx_fill_rect(9, 10, 11, 12, 1, 1, 1, 1);
    const float *line = gfx_cmd_f32 + record_at(kLineRecords, 0);
    EXPECT_EQ(std::vector<float>(line, line + 8), (std::vector<float>{1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f}));
    // A record is 8 floats, so rect 0 covers 79996 to 80003 and rect 1 starts 8 lower, at 79988.
    // Lines grow upwards from the other end.
    EXPECT_EQ(gfx_cmd_f32[79996], 5.0f);  // rect 0 at the top of the pool
    EXPECT_EQ(gfx_cmd_f32[80003], 0.8f);
    EXPECT_EQ(gfx_cmd_f32[79988], 9.0f);  // rect 1 just below it
    EXPECT_EQ(order_entry(0), kKindLine * kOrderKindScale + 0);
    EXPECT_EQ(order_entry(1), kKindRect * kOrderKindScale + 0);
    // The index counts rects alone, so it is neither the position in the shared pool nor the
    // position in the order list.
    EXPECT_EQ(order_entry(2), kKindRect * kOrderKindScale + 1);
}

}  // namespace
}  // namespace guest_test
