// Sprite runs: the refusals of begin, push, end and cancel, what a closed run
// commits, the token's wrap, and the single-sprite helpers built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "writer_fixture.h"

namespace guest_test {
namespace {

using namespace gfx_cmd;

// Takes sprite runs through opening, pushing, closing and cancelling, and reads back the header
// words, records and order entries they leave. A begin that is accepted hands out a positive
// token, and push, end and cancel need that token while the run is open. Pushed instances enter
// the header counts only when end closes the run with a positive count. The fixture opens a frame
// before each test, so records and order entries are numbered from 0.
class SpriteRuns : public WriterTest {
protected:
    static int32_t begin(int32_t capacity, int32_t clip = -1) {
        return gfx_sprite_writer_begin(capacity, clip, 0, 0, 0, 0, 0);
    }
    // One instance: a 10 x 20 whole sprite at (1, 2), scale 1.
    static int32_t push(int32_t token, int32_t sprite = 5) {
        // The thirteen numbers after the reserved 0 reach the instance's float record in this same
        // order, which EndCommitsTheFirstCountInstances reads back. The four zeros are the source
        // rectangle, and all zero there means the whole sprite.
        return gfx_sprite_writer_push(token, sprite, -1, 0, 1, 2, 10, 20, 0, 0, 0, 0, 5, 10, 1, 1, 0);
    }
    // A run record starts with its first instance, its instance count and its clip, where -1 is no
    // clip.
    static const int32_t *run(int32_t r) { return gfx_cmd_i32 + record_at(kRunRecords, r); }
};

TEST_F(SpriteRuns, BeginRefusals) {
    struct Case {
        const char *name;
        int32_t capacity, clip, material, flags;
        int32_t instances_refused, runs_refused;
    } cases[] = {
        {"capacity 0 counts nothing", 0, -1, 0, 0, 0, 0},
        {"negative capacity counts nothing", -4, -1, 0, 0, 0, 0},
        {"clip below -1", 2, -2, 0, 0, 2, 1},
        {"a material", 2, -1, 1, 0, 2, 1},
        {"a flag", 2, -1, 0, 8, 2, 1},
        {"more than 4,096 instances", 4097, -1, 0, 0, 4097, 1},
    };
    for (const Case &c : cases) {
        // The refusal counts add up within a frame, so each case starts from cleared words.
        gfx_reset_commands();
        EXPECT_EQ(gfx_sprite_writer_begin(c.capacity, c.clip, c.material, 0, 0, 0, c.flags), 0) << c.name;
        // A refused opening counts the whole capacity it asked for, not one: 4,097 instances and 1
        // run in the last case. A capacity of 0 or less asks for nothing, so neither word moves.
        EXPECT_EQ(word(kWordInstancesRefused), c.instances_refused) << c.name;
        EXPECT_EQ(word(kWordRunsRefused), c.runs_refused) << c.name;
        EXPECT_EQ(gfx_sprite_writer_token, 0) << c.name;
    }
}

TEST_F(SpriteRuns, ASecondRunWhileOneIsOpenIsRefusedAndCounted) {
    int32_t token = begin(2);
    ASSERT_GT(token, 0);
    EXPECT_EQ(begin(5), 0);
    // The count is the 5 instances of the refused request, not the 2 of the run already open.
    EXPECT_EQ(word(kWordInstancesRefused), 5);
    EXPECT_EQ(word(kWordRunsRefused), 1);
    EXPECT_EQ(gfx_sprite_writer_token, token);  // the open run is untouched
}

TEST_F(SpriteRuns, PushRefusals) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *name;
        int32_t sprite, reserved;
        float w, h, source[4], scale_x, scale_y;
    } cases[] = {
        {"no sprite", 0, 0, 10, 10, {0, 0, 0, 0}, 1, 1},
        {"a reserved word", 5, 1, 10, 10, {0, 0, 0, 0}, 1, 1},
        {"width 0", 5, 0, 0, 10, {0, 0, 0, 0}, 1, 1},
        {"negative height", 5, 0, 10, -1, {0, 0, 0, 0}, 1, 1},
        {"width NaN", 5, 0, nan, 10, {0, 0, 0, 0}, 1, 1},
        {"negative source x", 5, 0, 10, 10, {-1, 0, 4, 4}, 1, 1},
        {"source width 0, height 10", 5, 0, 10, 10, {0, 0, 0, 10}, 1, 1},
        {"source width 10, height 0", 5, 0, 10, 10, {0, 0, 10, 0}, 1, 1},
        {"scale x 0", 5, 0, 10, 10, {0, 0, 0, 0}, 0, 1},
        {"scale y 0", 5, 0, 10, 10, {0, 0, 0, 0}, 1, 0},
    };
    // Room for a single instance: if a refused push below used up the slot, the valid push after
    // the loop would fail.
    int32_t token = begin(1);
    for (const Case &c : cases) {
        const float *s = c.source;
        EXPECT_EQ(gfx_sprite_writer_push(token, c.sprite, -1, c.reserved, 0, 0, c.w, c.h, s[0], s[1], s[2], s[3], 0, 0,
                                         c.scale_x, c.scale_y, 0),
                  0)
            << c.name;
    }
    EXPECT_EQ(gfx_sprite_writer_written, 0);
    EXPECT_EQ(push(token + 1), 0);  // not the open token
    // 0 is what a refused begin returns, so a caller that pushes without checking its token gets a
    // refusal here.
    EXPECT_EQ(push(0), 0);
    EXPECT_EQ(push(token), 1);
    EXPECT_EQ(push(token), 0);  // beyond the run's capacity
    // The source rectangle and the mirroring scale of -1 are valid, so the full run is the only
    // ground for refusing.
    EXPECT_EQ(gfx_sprite_writer_push(token, 5, -1, 0, 0, 0, 1, 1, 2, 3, 4, 5, 0, 0, -1, 1, 0), 0);  // still full
    EXPECT_EQ(word(kWordInstancesRefused), 0);  // pushes count nothing
}

TEST_F(SpriteRuns, EndCommitsTheFirstCountInstances) {
    // This line takes order entry 0, so the run's entry must come out as number 1 and the order
    // count as 2.
    gfx_emit_line(0, 0, 1, 1, 1, 1, 1, 1);
    // Clip 0 is taken although no clip was pushed: begin refuses only values below -1. Whether the
    // clip exists matters to the acceptance of a closed frame, which this test never reaches.
    int32_t token = begin(3, 0);
    EXPECT_EQ(push(token), 1);
    EXPECT_EQ(push(token, 6), 1);
    EXPECT_EQ(push(token, 7), 1);
    // A refused end leaves the run open with its three instances, which is why the end with 2
    // still succeeds.
    EXPECT_EQ(gfx_sprite_writer_end(token, 4), 0);  // more than were pushed
    EXPECT_EQ(gfx_sprite_writer_end(token, -1), 0);
    EXPECT_EQ(gfx_sprite_writer_end(token, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(run(0), run(0) + 8), (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(word(kWordInstances), 2);  // the third instance is dropped
    EXPECT_EQ(word(kWordRuns), 1);
    EXPECT_EQ(word(kWordOrderCount), 2);
    // An order entry packs the kind and the index within that kind, so the first run has index 0
    // even though it is the second command.
    EXPECT_EQ(order_entry(1), kKindRun * kOrderKindScale + 0);
    EXPECT_EQ(gfx_cmd_i32[record_at(kInstanceWordRecords, 1)], 6);
    const float *f = gfx_cmd_f32 + record_at(kInstanceFloatRecords, 1);
    EXPECT_EQ(std::vector<float>(f, f + 13), (std::vector<float>{1, 2, 10, 20, 0, 0, 0, 0, 5, 10, 1, 1, 0}));
    EXPECT_EQ(gfx_sprite_writer_end(token, 1), 0);  // closed already
    // The next run starts after the committed instances.
    int32_t next = begin(1);
    EXPECT_EQ(push(next, 9), 1);
    EXPECT_EQ(gfx_sprite_writer_end(next, 1), 1);
    // Instances 0 and 1 were committed, so the next run starts at 2, the place the dropped third
    // instance would have had.
    EXPECT_EQ(run(1)[0], 2);
    EXPECT_EQ(gfx_cmd_i32[record_at(kInstanceWordRecords, 2)], 9);
}

TEST_F(SpriteRuns, EndWithCountZeroAndCancelCommitNothing) {
    int32_t token = begin(2);
    push(token);
    // A count of 0 is a successful end: it closes the run, so the next begin is accepted, but
    // writes no run record and no order entry.
    EXPECT_EQ(gfx_sprite_writer_end(token, 0), 1);
    int32_t cancelled = begin(2);
    push(cancelled);
    EXPECT_EQ(gfx_sprite_writer_cancel(cancelled + 1), 0);
    EXPECT_EQ(gfx_sprite_writer_cancel(cancelled), 1);
    EXPECT_EQ(gfx_sprite_writer_cancel(cancelled), 0);
    EXPECT_EQ(gfx_sprite_writer_token, 0);
    EXPECT_EQ(word(kWordInstances), 0);
    EXPECT_EQ(word(kWordRuns), 0);
    EXPECT_EQ(word(kWordOrderCount), 0);
}

// A run opened while the order list had room stays open when its end finds
// the list full; the frame is then thrown away at frame end.
TEST_F(SpriteRuns, AnEndRefusedByAFullOrderListLeavesTheRunOpen) {
    int32_t token = begin(1);
    push(token);
    // The list is filled after begin, because begin itself refuses to open a run when no order
    // entry is free.
    fill_order_list(kMaxOrder);
    EXPECT_EQ(gfx_sprite_writer_end(token, 1), 0);
    EXPECT_EQ(gfx_sprite_writer_token, token);
    // The return value is 0 for a frame that is kept as well, so the cleared flags word is what
    // shows that this one was dropped.
    EXPECT_EQ(gfx_frame_end(0), 0);
    EXPECT_EQ(word(kWordFlags), 0);
}

TEST_F(SpriteRuns, TokensCountUpAndWrapToOne) {
    // This variable holds the last token handed out, and begin advances it first: INT32_MAX - 1
    // gives INT32_MAX, then 1. The wrap skips 0, which stands for no open run, and the negative
    // numbers.
    gfx_sprite_writer_next_token = INT32_MAX - 1;
    int32_t first = begin(1);
    // Without the cancel the second begin would be refused and return 0.
    gfx_sprite_writer_cancel(first);
    int32_t second = begin(1);
    EXPECT_EQ(first, INT32_MAX);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(gfx_sprite_writer_next_token, 1);
}

TEST_F(SpriteRuns, OneSpriteIsARunOfOne) {
    gfx_draw_sprite(5, 0, 0, 10, 10, 0, 0, 0, 10, 5, 5, 1, 1, 0, -1);  // one source side 0: refused
    EXPECT_EQ(word(kWordRuns), 0);
    EXPECT_EQ(gfx_sprite_writer_token, 0);                             // the run was cancelled
    gfx_draw_sprite(5, 0, 0, 10, 10, 0, 0, 0, 0, 5, 5, -1, 1, 0, -1);  // whole sprite, mirrored
    EXPECT_EQ(word(kWordRuns), 1);
    // First instance 0, count 1, no clip: the cancelled sprite before it took up neither a run nor
    // an instance.
    EXPECT_EQ(std::vector<int32_t>(run(0), run(0) + 3), (std::vector<int32_t>{0, 1, -1}));
}

TEST_F(SpriteRuns, ARotatedSpriteTurnsAboutItsCentreWithAnAlphaOnlyTint) {
    struct Case {
        int32_t alpha, colour;
    } cases[] = {{255, -1}, {300, -1}, {0, -256}, {-5, -256}, {128, -128}};
    for (const Case &c : cases) {
        gfx_reset_commands();
        gfx_draw_sprite_rotated(5, 10, 20, 30, 40, 90, c.alpha);
        const int32_t *w = gfx_cmd_i32 + record_at(kInstanceWordRecords, 0);
        EXPECT_EQ(w[1], c.colour) << c.alpha;
        EXPECT_EQ(static_cast<uint32_t>(w[1]) >> 8, 0xFFFFFFu) << c.alpha;  // white
    }
    const float *f = gfx_cmd_f32 + record_at(kInstanceFloatRecords, 0);
    // The origin is half the size, 30 / 2 = 15 and 40 / 2 = 20, while the position stays as it was
    // passed in.
    EXPECT_EQ(std::vector<float>(f, f + 13), (std::vector<float>{10, 20, 30, 40, 0, 0, 0, 0, 15, 20, 1, 1, 90}));
}

TEST_F(SpriteRuns, AViewportClipComesFromTheRecordsFloats) {
    using namespace rally_scene_camera;
    // The clip call gets only the hashed record name, so the rectangle has to be in these floats
    // before it runs.
    viewport_x = 1, viewport_y = 2, viewport_w = 3, viewport_h = 4;
    ui_viewport_clip_begin(talvex::fnv1a("rally_scene_camera"), -1, 0);
    ui_viewport_clip_end(talvex::fnv1a("rally_scene_camera"), -1, 0);
    const float *clip = gfx_cmd_f32 + record_at(kClipRecords, 0);
    EXPECT_EQ(std::vector<float>(clip, clip + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(order_entry(0), kKindClipPush * kOrderKindScale + 0);
    EXPECT_EQ(order_entry(1), kKindClipPop * kOrderKindScale + 0);
}

}  // namespace
}  // namespace guest_test
