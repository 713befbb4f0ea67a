// Drawing accepted frames on a software renderer: the order of lines and
// rects, clips, batching of sprite quads per atlas page, and acceptance
// with its log lines.
#include <gtest/gtest.h>

#include "command_frame.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/quad_batch.h"
#include "runtime/gfx/render_frame.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"
#include "sprite_fixture.h"
#include "window_fixture.h"

namespace talvex::test {
namespace {

using gfx_cmd::kKindClipPop;
using gfx_cmd::kKindClipPush;
using gfx_cmd::kKindLine;
using gfx_cmd::kKindRect;
using gfx_cmd::kKindRun;

// Sprites and drawing on a software renderer over a 2048 x 2048 surface
// with a logical size of 256 x 256 and no logical presentation.
class Renderer : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        PresentationState &p = presentation();
        p.logical_width = p.logical_height = 256;
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
        quad_batch_take_call_count();
    }
    void TearDown() override {
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        SpriteTest::TearDown();
    }
    void draw(CommandFrame &f, uint64_t serial = 1) {
        f.word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;  // draw without presenting
        renderer_reset_frame_queues();
        renderer_draw_frame(f.words.data(), f.floats.data(), f.bytes.data(), serial);
    }
    Rgba pixel(int x, int y) {
        SDL_Rect one = {x, y, 1, 1};
        SDL_Surface *shot = SDL_RenderReadPixels(renderer_, &one);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        if (shot != nullptr) SDL_ReadSurfacePixel(shot, 0, 0, &r, &g, &b, &a);
        SDL_DestroySurface(shot);
        return {r, g, b, a};
    }
    int32_t load_solid(const std::string &name, int size, const char *colour) {
        write_text(name, solid_svg(size, size, colour));
        return gfx_load_sprite(asset(name).c_str(), size, size);
    }
};

TEST_F(Renderer, LinesAndRectsKeepTheGuestsOrder) {
    CommandFrame f;
    f.clear_colour(0, 0, 0, 1);
    f.add_line({0, 10.5f, 100, 10.5f, 1, 0, 0, 1});  // red, under the rect
    f.add_line({0, 12.5f, 100, 12.5f, 0, 1, 0, 1});  // green, over it
    f.add_rect({0, 0, 50, 50, 0, 0, 1, 1});          // blue
    f.order(kKindLine, 0);
    f.order(kKindRect, 0);
    f.order(kKindLine, 1);
    draw(f);
    EXPECT_EQ(pixel(20, 10), kBlue);
    EXPECT_EQ(pixel(20, 12), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(70, 10), kRed);  // outside the rect the first line shows
    EXPECT_EQ(pixel(70, 70), (Rgba{0, 0, 0, 255}));
}

TEST_F(Renderer, ClipsNestAndARunClipStaysInside) {
    int32_t sprite = load_solid("white.svg", 16, "#ffffff");
    ASSERT_GT(sprite, 0);
    CommandFrame f;
    f.clear_colour(0, 0, 0, 1);
    f.add_clip({-10, 0, 30, 40});  // becomes {0, 0, 20, 40}
    f.add_clip({10, 20, 100, 100});
    f.add_instance(sprite, 0, 0, 100, 100);
    f.add_run(0, 1, 1);
    f.add_rect({0, 0, 256, 256, 1, 0, 0, 1});
    f.order(kKindClipPush, 0);
    f.order(kKindRun, 0);
    f.order(kKindRect, 0);
    f.order(kKindClipPop, 0);
    draw(f);
    EXPECT_EQ(pixel(15, 30), kRed);                  // inside both: the rect after the run covers it
    EXPECT_EQ(pixel(25, 30), (Rgba{0, 0, 0, 255}));  // outside the pushed clip
    EXPECT_EQ(pixel(5, 50), (Rgba{0, 0, 0, 255}));   // below the pushed clip
}

TEST_F(Renderer, QuadBatchesOnePagePer2048Quads) {
    int32_t sprite = load_solid("one.svg", 8, "#ffffff");
    ASSERT_GT(sprite, 0);
    CommandFrame f;
    for (int i = 0; i < 2049; ++i) f.add_instance(sprite, static_cast<float>(i % 200), 0, 4, 4);
    f.add_run(0, 2049);
    f.add_rect({0, 100, 10, 10, 1, 1, 1, 1});
    f.order(kKindRect, 0);  // joins the run's page
    f.order(kKindRun, 0);
    draw(f);
    EXPECT_EQ(quad_batch_take_call_count(), 2);
}

TEST_F(Renderer, AlternatingPagesDrawOnePerInstance) {
    ASSERT_TRUE(gfx_set_atlas_page_size(256));
    int32_t a = load_solid("a.svg", 200, "#ff0000");
    int32_t b = load_solid("b.svg", 200, "#0000ff");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_NE(drawn(a)->page_index, drawn(b)->page_index);
    CommandFrame f;
    for (int i = 0; i < 6; ++i) f.add_instance(i % 2 ? b : a, 0, 0, 10, 10);
    f.add_run(0, 6);
    f.order(kKindRun, 0);
    draw(f);
    EXPECT_EQ(quad_batch_take_call_count(), 6);
}

TEST_F(Renderer, SpriteColourWordAndRotation) {
    int32_t sprite = load_solid("w.svg", 16, "#ffffff");
    ASSERT_GT(sprite, 0);
    CommandFrame f;
    f.clear_colour(0, 0, 0, 1);
    int32_t j = f.add_instance(sprite, 100, 100, 10, 20, static_cast<int32_t>(0xFF0000FFu));  // red
    float *i = f.instance(j);
    i[8] = 5, i[9] = 10, i[12] = 90;  // a quarter turn about the centre: 20 wide, 10 tall
    f.add_run(0, 1);
    f.order(kKindRun, 0);
    draw(f);
    EXPECT_EQ(pixel(97, 110), kRed);                   // left of where the unturned sprite would be
    EXPECT_EQ(pixel(105, 103), (Rgba{0, 0, 0, 255}));  // above the turned one
}

// Acceptance through the per-frame entry on a real (hidden) window.
class Acceptance : public WindowFixture {
protected:
    void TearDown() override {
        renderer_forget_frames();
        WindowFixture::TearDown();
    }
    void render(CommandFrame &f) { gfx_render_frame(f.words.data(), f.floats.data(), f.bytes.data()); }
    int count(const std::string &prefix) const {
        int n = 0;
        for (const std::string &line : log_) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(Acceptance, ContractLineOnceWithTheTraceOfTheFirstFrame) {
    CommandFrame f;
    render(f);
    render(f);
    EXPECT_EQ(count("Talvex render contract v8 trace=3868453963 flags=2 lines=0 rects=0 sprites=0 text=0"), 1);
    EXPECT_EQ(gfx_accepted_frame_serial(), 2u);
    EXPECT_EQ(f.word(10), presentation().metrics.logical_width);
    EXPECT_EQ(f.word(20), presentation().display_generation);
    EXPECT_EQ(presentation().presented_frames, 2u);
}

TEST_F(Acceptance, EachRejectionKindIsLoggedOnce) {
    CommandFrame bad;
    bad.word(0) = 5;
    render(bad);
    render(bad);
    CommandFrame negative;
    negative.word(3) = -1;
    render(negative);
    render(bad);
    EXPECT_EQ(count("Talvex renderer rejected frame: stage=command_header failure=invalid_magic magic=5 version=8 "
                    "backend=sdl surface_generation=1 renderer_generation=1"),
              1);
    EXPECT_EQ(count("Talvex renderer rejected frame: stage=command_counts failure=negative_count"), 1);
    EXPECT_EQ(gfx_accepted_frame_serial(), 0u);
    EXPECT_EQ(presentation().presented_frames, 0u);
    EXPECT_EQ(bad.word(10), 0);  // nothing written into a rejected frame
}

TEST_F(Acceptance, IncompleteFrames) {
    CommandFrame v8;
    v8.word(2) = 0;
    render(v8);
    EXPECT_EQ(gfx_accepted_frame_serial(), 0u);
    EXPECT_EQ(v8.word(10), 0);
    EXPECT_EQ(count("Talvex render contract"), 0);
    CommandFrame v7;
    v7.word(1) = 7;
    v7.word(2) = 0;
    render(v7);
    EXPECT_EQ(gfx_accepted_frame_serial(), 1u);      // drawn
    EXPECT_EQ(presentation().presented_frames, 0u);  // but not presented
    EXPECT_EQ(count("Talvex render contract v7"), 1);
    EXPECT_EQ(count("Talvex renderer frame not complete"), 1);  // the version-8 frame only
}

// A version-8 frame the guest's writer threw away says why, once per cause
// until graphics shut down: a nested frame begin while the guest's invalid
// flag is set, else a sprite run left open.
TEST_F(Acceptance, AThrownAwayFrameSaysWhyOncePerCause) {
    int32_t invalid = 1;
    aot_bind_i32_scalar(fnv1a("gfx_frame_construction_invalid"), &invalid);
    CommandFrame thrown_away;
    thrown_away.word(2) = 0;
    CommandFrame complete;
    render(thrown_away);
    render(thrown_away);
    render(complete);
    invalid = 0;
    render(thrown_away);
    render(thrown_away);
    EXPECT_EQ(count("Talvex renderer frame not complete: cause=nested_begin"), 1);
    EXPECT_EQ(count("Talvex renderer frame not complete: cause=sprite_run_open"), 1);
    EXPECT_EQ(count("Talvex renderer frame not complete"), 2);
    EXPECT_EQ(gfx_accepted_frame_serial(), 1u);  // only the complete frame was drawn
    renderer_forget_frames();                    // as graphics shut-down does
    render(thrown_away);
    EXPECT_EQ(count("Talvex renderer frame not complete: cause=sprite_run_open"), 2);
    aot_reset();
}

}  // namespace
}  // namespace talvex::test
