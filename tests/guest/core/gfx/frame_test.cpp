// Frame construction: begin and end with the results they hand over, the
// frames they throw away, the clear colour flag and what the reset touches.
#include <gtest/gtest.h>

#include "writer_fixture.h"

namespace guest_test {
namespace {

using namespace gfx_cmd;

// The fixture opens a frame; these tests open their own.
class Frame : public GuestCoreTest {
protected:
    static int32_t word(Word w) { return gfx_cmd_i32[w]; }
    static void some_commands() {
        gfx_emit_line(0, 0, 1, 1, 1, 1, 1, 1);
        gfx_fill_rect(0, 0, 1, 1, 1, 1, 1, 1);
        gfx_clip_begin(0, 0, 1, 1);
        gfx_clip_end();
    }
    // A frame thrown away: a valid header, no commands, not complete.
    static void expect_discarded() {
        EXPECT_EQ(word(kWordMagic), kMagic);
        EXPECT_EQ(word(kWordVersion), kVersion);
        EXPECT_EQ(word(kWordFlags), 0);
        EXPECT_EQ(word(kWordOrderCount), 0);
        EXPECT_EQ(word(kWordLines), 0);
        EXPECT_EQ(gfx_frame_construction_active, 0);
    }
};

TEST_F(Frame, AnEmptyFrameIsComplete) {
    gfx_frame_begin();
    EXPECT_EQ(gfx_frame_end(0), 0);
    EXPECT_EQ(word(kWordFlags), kFlagComplete);
    for (Word w : {kWordLines, kWordInstances, kWordTexts, kWordTextBytes, kWordOrderCount, kWordRects, kWordClips,
                   kWordRuns, kWordOrderRefused}) {
        EXPECT_EQ(word(w), 0) << w;
    }
}

TEST_F(Frame, TheClearColourSetsItsFlagWhenEverItComes) {
    gfx_frame_begin();
    some_commands();
    gfx_set_clear_colour(0.1f, 0.2f, 0.3f, 0.4f);
    gfx_set_clear_colour(0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_EQ(gfx_frame_end(0), 0);
    EXPECT_EQ(word(kWordFlags), kFlagClear | kFlagComplete);
    EXPECT_EQ(std::vector<float>(gfx_cmd_f32, gfx_cmd_f32 + 4), (std::vector<float>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(word(kWordOrderCount), 4);
}

// Every way a frame goes bad, and what frame end hands the runtime.
TEST_F(Frame, BadFramesAreThrownAway) {
    struct Case {
        const char *name;
        void (*build)();
        int32_t result;    // given to frame end
        int32_t returned;  // what frame end gives back
    } cases[] = {
        {"begun twice", [] { gfx_frame_begin(), gfx_frame_begin(), some_commands(); }, 0, 0},
        {"a render result of 7", [] { gfx_frame_begin(), some_commands(); }, 7, 7},
        {"ended without a begin", [] { some_commands(); }, 0, 0},
        {"a sprite run left open",
         [] {
             gfx_frame_begin();
             gfx_sprite_writer_begin(2, -1, 0, 0, 0, 0, 0);
         },
         0, 0},
    };
    for (const Case &c : cases) {
        gfx_frame_construction_active = 0;
        c.build();
        EXPECT_EQ(gfx_frame_end(c.result), c.returned) << c.name;
        expect_discarded();
        EXPECT_EQ(gfx_sprite_writer_token, 0) << c.name;
    }
}

TEST_F(Frame, ANestedBeginMarksTheFrameUntilTheNextBegin) {
    gfx_frame_begin();
    gfx_frame_begin();
    EXPECT_EQ(gfx_frame_construction_invalid, 1);
    gfx_frame_end(0);
    EXPECT_EQ(gfx_frame_construction_invalid, 1);  // still readable after the frame
    gfx_frame_begin();
    EXPECT_EQ(gfx_frame_construction_invalid, 0);
    EXPECT_EQ(gfx_frame_end(0), 0);
    EXPECT_EQ(word(kWordFlags), kFlagComplete);
}

// The reset leaves the runtime's write-back and the reserved words alone, and
// keeps pool contents: only the counts say what belongs to the frame.
TEST_F(Frame, TheResetRewritesOnlyTheGuestsHeaderWords) {
    for (int w = 0; w < kHeaderWords; ++w) gfx_cmd_i32[w] = 1000 + w;
    gfx_cmd_f32[record_at(kLineRecords, 0)] = 42;
    gfx_sprite_writer_frame_generation = INT32_MAX;
    gfx_reset_commands();
    for (int w = 0; w < kHeaderWords; ++w) {
        bool kept = (w >= 10 && w <= 21) || w == 26 || w == 31;
        int32_t expected = kept ? 1000 + w : w == 0 ? kMagic : w == 1 ? kVersion : 0;
        EXPECT_EQ(gfx_cmd_i32[w], expected) << "word " << w;
    }
    EXPECT_EQ(gfx_cmd_f32[record_at(kLineRecords, 0)], 42.0f);
    EXPECT_EQ(gfx_sprite_writer_frame_generation, 1);  // wrapped past the top
    gfx_reset_commands();
    EXPECT_EQ(gfx_sprite_writer_frame_generation, 2);
}

}  // namespace
}  // namespace guest_test
