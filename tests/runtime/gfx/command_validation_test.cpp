// Acceptance of draw-command frames: one row per failure kind and limit.
#include "runtime/gfx/command_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "command_frame.h"

namespace talvex::test {
namespace {

using gfx_cmd::kKindClipPop;
using gfx_cmd::kKindClipPush;

struct Case {
    std::string name;
    std::function<void(CommandFrame &)> build;
    int32_t expected;
};

void push_pops(CommandFrame &f, std::initializer_list<int32_t> kinds) {
    // One clip is added so that index 0 is valid for every push and pop. A result then depends on
    // their order alone.
    f.add_clip({0, 0, 10, 10});
    for (int32_t kind : kinds) f.order(kind, 0);
}

TEST(CommandValidation, Table) {
    // Rows for limits raise a count without adding records. Lines and rects share one limit, 6000
    // + 4000 = 10000, so one rect more is refused although neither count changed much on its own.
    const std::vector<Case> cases = {
        {"empty complete frame", [](CommandFrame &) {}, GFX_ACCEPTED},
        {"bad magic", [](CommandFrame &f) { f.word(0) = 1; }, GFX_INVALID_MAGIC},
        {"version 7", [](CommandFrame &f) { f.word(1) = 7; }, GFX_ACCEPTED},
        {"version 9", [](CommandFrame &f) { f.word(1) = 9; }, GFX_UNSUPPORTED_VERSION},
        {"negative clip count", [](CommandFrame &f) { f.word(27) = -1; }, GFX_NEGATIVE_COUNT},
        {"6000 lines 4000 rects", [](CommandFrame &f) { f.word(3) = 6000, f.word(24) = 4000; }, GFX_ACCEPTED},
        {"6000 lines 4001 rects", [](CommandFrame &f) { f.word(3) = 6000, f.word(24) = 4001; }, GFX_EXCESSIVE_COUNT},
        {"4097 instances", [](CommandFrame &f) { f.word(4) = 4097; }, GFX_EXCESSIVE_COUNT},
        {"2049 texts", [](CommandFrame &f) { f.word(7) = 2049; }, GFX_EXCESSIVE_COUNT},
        {"65537 text bytes", [](CommandFrame &f) { f.word(9) = 65537; }, GFX_EXCESSIVE_COUNT},
        {"257 clips", [](CommandFrame &f) { f.word(27) = 257; }, GFX_EXCESSIVE_COUNT},
        {"16657 order entries", [](CommandFrame &f) { f.word(22) = 16657; }, GFX_EXCESSIVE_COUNT},
        {"run ending at the last instance",
         [](CommandFrame &f) {
             // Two instances, indexes 0 and 1.
             f.add_instance(1, 0, 0, 1, 1), f.add_instance(1, 0, 0, 1, 1);
             // First 1 plus count 1 makes 2, equal to the instance count, so the end is exclusive.
             f.add_run(1, 1);
         },
         GFX_ACCEPTED},
        {"run one past the instances",
         [](CommandFrame &f) {
             f.add_instance(1, 0, 0, 1, 1);
             // First 0 plus count 2 passes the single instance.
             f.add_run(0, 2);
         },
         GFX_INVALID_SPRITE_RUN},
        {"run clip 0 without clips",
         [](CommandFrame &f) {
             f.add_instance(1, 0, 0, 1, 1);
             // Clip 0 needs at least one clip in the frame, unlike the default of -1.
             f.add_run(0, 1, 0);
         },
         GFX_INVALID_SPRITE_RUN},
        {"run with a material",
         [](CommandFrame &f) {
             f.add_instance(1, 0, 0, 1, 1);
             // Word 3 of a run has to stay zero. The run is otherwise valid, so this word alone
             // causes the failure.
             f.run(f.add_run(0, 1))[3] = 1;
         },
         GFX_INVALID_SPRITE_RUN},
        {"instance source 0 x 5", [](CommandFrame &f) { f.instance(f.add_instance(1, 0, 0, 1, 1))[7] = 5; },
         GFX_INVALID_SPRITE_INSTANCE},
        {"instance rotation NaN",
         [](CommandFrame &f) { f.instance(f.add_instance(1, 0, 0, 1, 1))[12] = std::nanf(""); },
         GFX_INVALID_SPRITE_INSTANCE},
        {"instance negative scale", [](CommandFrame &f) { f.instance(f.add_instance(1, 0, 0, 1, 1))[10] = -1; },
         GFX_ACCEPTED},
        {"instance handle 0", [](CommandFrame &f) { f.add_instance(0, 0, 0, 1, 1); }, GFX_INVALID_SPRITE_INSTANCE},
        {"text 10+5 of 16",
         [](CommandFrame &f) {
             // Bytes 10 to 14 hold the text and byte 15 the zero after it, so 16 is the smallest
             // total that passes.
             f.word(9) = 16;
             // Raises the text count and takes the slot it named before. This skips add_text,
             // which would compute a correct offset itself.
             int32_t *t = f.text(f.word(7)++);
             t[0] = 1, t[1] = 10, t[2] = 5;
         },
         GFX_ACCEPTED},
        {"text 10+5 of 15",
         [](CommandFrame &f) {
             // 10 + 5 = 15 covers the text but leaves no byte for the zero after it.
             f.word(9) = 15;
             int32_t *t = f.text(f.word(7)++);
             t[0] = 1, t[1] = 10, t[2] = 5;
         },
         GFX_INVALID_TEXT_SPAN},
        {"text offset -1 length 0", [](CommandFrame &f) { f.text(f.word(7)++)[1] = -1; }, GFX_ACCEPTED},
        {"text offset -1 length 1",
         [](CommandFrame &f) {
             int32_t *t = f.text(f.word(7)++);
             // The same offset passes with length 0 in the row above; a single byte of text makes
             // it a failure.
             t[1] = -1, t[2] = 1;
         },
         GFX_INVALID_TEXT_SPAN},
        {"text offset INT32_MIN", [](CommandFrame &f) { f.text(f.word(7)++)[1] = INT32_MIN; }, GFX_INVALID_TEXT_SPAN},
        {"push push pop pop",
         [](CommandFrame &f) {
             // The same clip may be pushed twice, as the check follows depth: 1, 2, 1, 0.
             push_pops(f, {kKindClipPush, kKindClipPush, kKindClipPop, kKindClipPop});
         },
         GFX_ACCEPTED},
        {"push pop pop",
         [](CommandFrame &f) {
             // The second pop comes at depth 0.
             push_pops(f, {kKindClipPush, kKindClipPop, kKindClipPop});
         },
         GFX_INVALID_CLIP_STACK},
        {"push alone", [](CommandFrame &f) { push_pops(f, {kKindClipPush}); }, GFX_INVALID_CLIP_STACK},
        {"pop with index 1",
         [](CommandFrame &f) {
             push_pops(f, {kKindClipPush});
             // Push and pop balance here, so the failure comes from the pop's index and not from
             // the stack.
             f.order(kKindClipPop, 1);
         },
         GFX_INVALID_ORDER_REFERENCE},
        {"257 pushes",
         [](CommandFrame &f) {
             f.add_clip({0, 0, 1, 1});
             // The pushes are never popped either, yet the result is the order failure and not the
             // clip stack one.
             for (int i = 0; i < 257; ++i) f.order(kKindClipPush, 0);
         },
         GFX_INVALID_ORDER_REFERENCE},
        {"line index out of range", [](CommandFrame &f) { f.order(gfx_cmd::kKindLine, 0); },
         GFX_INVALID_ORDER_REFERENCE},
        {"negative entry", [](CommandFrame &f) { f.word(22) = 1, f.word(gfx_cmd::kOrderWords) = -1; },
         GFX_INVALID_ORDER_REFERENCE},
        {"kind 7", [](CommandFrame &f) { f.order(7, 0); }, GFX_INVALID_ORDER_REFERENCE},
    };
    for (const Case &c : cases) {
        // A new frame for each row keeps one row's changes out of the next.
        CommandFrame frame;
        c.build(frame);
        // EXPECT lets the remaining rows run after a mismatch, and the name tells which row
        // failed.
        EXPECT_EQ(gfx_validate_commands(frame.words.data(), frame.floats.data()), c.expected) << c.name;
    }
}

TEST(CommandValidation, MissingBuffersAndWords) {
    CommandFrame frame;
    // The other buffer is valid in both calls, so each result can be tied to the one that is null.
    EXPECT_EQ(gfx_validate_commands(nullptr, frame.floats.data()), GFX_MISSING_I32_BUFFER);
    EXPECT_EQ(gfx_validate_commands(frame.words.data(), nullptr), GFX_MISSING_F32_BUFFER);
    EXPECT_STREQ(gfx_validation_failure_word(GFX_INVALID_CLIP_STACK), "invalid_clip_stack");
    // The stage word names the check that failed, the failure word what was wrong.
    EXPECT_STREQ(gfx_validation_stage_word(GFX_INVALID_CLIP_STACK), "clip_stack");
    EXPECT_STREQ(gfx_validation_stage_word(GFX_EXCESSIVE_COUNT), "command_counts");
    EXPECT_STREQ(gfx_validation_stage_word(GFX_INVALID_SPRITE_INSTANCE), "sprite_instance");
}

}  // namespace
}  // namespace talvex::test
