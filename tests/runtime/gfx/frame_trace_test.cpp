// The frame trace against a reference built by hand from what each frame
// holds, in drawing order.
#include "runtime/gfx/frame_trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "command_frame.h"

namespace talvex::test {
namespace {

// The trace of an explicit sequence of marks, words, floats and bytes.
struct Reference {
    uint32_t h = 0xCCF7ED9Du;
    Reference &mark(uint32_t t) {
        // Because the multiplication follows the xor, the result depends on the order of the
        // calls. It wraps at 32 bits. Marks use another multiplier than bytes, so a mark and a
        // byte of equal value differ.
        h = (h ^ t) * 0x502C3F11u;
        return *this;
    }
    Reference &byte(uint8_t b) {
        h = (h ^ b) * 16777619u;
        return *this;
    }
    // Goes in as four bytes, lowest first, whatever the byte order of the machine: -128 gives 80
    // FF FF FF.
    Reference &word(int32_t w) {
        uint32_t u = static_cast<uint32_t>(w);
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Reference &floats(std::vector<float> values) {
        for (float f : values) {
            int32_t bits;
            // The exact bits count, not the numeric value: 0.0f and -0.0f give different traces.
            memcpy(&bits, &f, 4);
            word(bits);
        }
        return *this;
    }
};

uint32_t trace(const CommandFrame &f) {
    return gfx_frame_trace(f.words.data(), f.floats.data(), f.bytes.data());
}

TEST(FrameTrace, EmptyCompleteFrame) {
    CommandFrame frame;
    EXPECT_EQ(trace(frame), 0xE693EC4Bu);
    // Ties the reference itself to a fixed number, so a mistake shared by both sides would show.
    // An empty complete frame holds nothing but the closing mark.
    EXPECT_EQ(Reference().mark(6).h, 0xE693EC4Bu);
    frame.word(0) = 0;  // rejected
    EXPECT_EQ(trace(frame), 0u);
}

TEST(FrameTrace, EveryKindInOrder) {
    CommandFrame f;
    f.clear_colour(0.25f, 0.5f, 0.75f, 1);
    f.add_line({1, 2, 3, 4, 1, 0, 0, 1});
    f.add_rect({5, 6, 7, 8, 0, 1, 0, 0.5f});
    f.add_clip({0, 0, 100, 50});
    f.add_instance(0x100001, 10, 20, 30, 40, -128);
    f.add_run(0, 1);
    f.add_text(65, "Hi", 7, 8, {1, 1, 1, 1});
    // The old count is the index of the new entry, so this makes text 1 and raises the count in
    // one step. Its other fields stay zero.
    f.text(f.word(gfx_cmd::kWordTexts)++)[1] = -1;  // a span without bytes
    // The order list differs from the order of adding above. The instance has no entry of its own:
    // it is traced as part of run 0.
    f.order(gfx_cmd::kKindClipPush, 0);
    f.order(gfx_cmd::kKindLine, 0);
    f.order(gfx_cmd::kKindRun, 0);
    f.order(gfx_cmd::kKindText, 0);
    f.order(gfx_cmd::kKindText, 1);
    f.order(gfx_cmd::kKindRect, 0);
    f.order(gfx_cmd::kKindClipPop, 0);

    Reference r;
    // The clear colour comes first although the order list does not name it.
    r.mark(1).floats({0.25f, 0.5f, 0.75f, 1});
    r.mark(8).floats({0, 0, 100, 50});
    r.mark(2).floats({1, 2, 3, 4, 1, 0, 0, 1});
    r.mark(10).word(0).word(1).word(-1).word(0).word(0).word(0).word(0).word(0);
    r.mark(3).word(0x100001).word(-128).word(0).floats({10, 20, 30, 40, 0, 0, 0, 0, 0, 0, 1, 1, 0});
    // The 2 is the length of "Hi", whose characters close the entry. Text 1 below has -1 in the
    // second word and adds no characters.
    r.mark(5).word(65).word(0).word(2).floats({7, 8, 1, 1, 1, 1}).byte('H').byte('i');
    r.mark(4).word(0).word(-1).word(0).floats({0, 0, 0, 0, 0, 0});
    r.mark(7).floats({5, 6, 7, 8, 0, 1, 0, 0.5f});
    r.mark(9);
    r.mark(6);
    EXPECT_EQ(trace(f), r.h);
}

TEST(FrameTrace, CategoryOrderWithoutAnOrderList) {
    CommandFrame f;
    f.word(gfx_cmd::kWordFlags) = 0;  // version 8 without the complete bit: no final mark
    // Added as text, rect, line, but expected as line, rect, text: without an order list the kind
    // decides, not the order of adding.
    f.add_text(1, "a", 0, 0, {0, 0, 0, 1});
    f.add_rect({1, 1, 1, 1, 1, 1, 1, 1});
    f.add_line({2, 2, 2, 2, 0, 0, 0, 0});
    Reference r;
    r.mark(2).floats({2, 2, 2, 2, 0, 0, 0, 0});
    r.mark(7).floats({1, 1, 1, 1, 1, 1, 1, 1});
    r.mark(5).word(1).word(0).word(1).floats({0, 0, 0, 0, 0, 1}).byte('a');
    EXPECT_EQ(trace(f), r.h);
}

}  // namespace
}  // namespace talvex::test
