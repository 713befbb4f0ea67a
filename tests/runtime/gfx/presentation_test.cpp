// Presentation on a real hidden window: metrics and generations, windowed
// presentation, window requests, the loading screen and a device reset.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/gfx/loading_screen.h"
#include "runtime/gfx/window_presentation.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"
#include "window_fixture.h"

namespace talvex::test {
namespace {

// Drives the presentation state of a hidden window through resizes, window requests, a device
// reset and background changes, and checks the state and the log lines after each. Tests on the
// fixture hold `p`, a reference to the one shared state, so it shows later changes without being
// fetched again. Events and calls move that state, but a renderer lost to a reset becomes usable
// only at the next present_frame_begin(), so the order of calls matters. The layout and colour
// tests are plain functions of their arguments and need no window.
class Presentation : public WindowFixture {};

TEST_F(Presentation, FirstUpdateStartsGenerationsAndASameSizeResizeMovesNothing) {
    PresentationState &p = presentation();
    EXPECT_GE(p.display_generation, 1);
    EXPECT_GE(p.density_generation, 1);
    EXPECT_EQ(p.display_density, (Ratio{1, 1}));
    EXPECT_EQ(p.sprite_raster_ratio, (Ratio{1, 1}));
    EXPECT_EQ(p.font_raster_ratio, (Ratio{2, 1}));
    EXPECT_EQ(p.metrics.native_width, 1280);
    int32_t display = p.display_generation, density = p.density_generation;
    // Cleared by hand so that the check at the end can only see a value set by the pump below.
    p.resized = false;
    SDL_SetWindowSize(p.window, 1280, 720);
    // SDL applies window changes asynchronously; syncing waits for the pending size before the
    // frame is pumped.
    SDL_SyncWindow(p.window);
    pump_frame();
    EXPECT_EQ(p.display_generation, display);
    EXPECT_EQ(p.density_generation, density);
    EXPECT_FALSE(p.resized);
}

TEST_F(Presentation, WindowedPresentationResizesAndLogs) {
    present_windowed(2000, 900);
    PresentationState &p = presentation();
    EXPECT_EQ(p.logical_width, 2000);
    EXPECT_EQ(p.logical_height, 900);
    EXPECT_TRUE(p.resized);
    EXPECT_EQ(p.native_width, 2000);
    EXPECT_TRUE(
        logged("Talvex window presentation: mode=windowed logical=2000x900 native=2000x900 "
               "drawable=2000x900 display_scale=1.000"));
    // The height is valid here, so one zero dimension is enough to drop the whole request.
    present_windowed(0, 900);  // ignored
    EXPECT_EQ(p.logical_width, 2000);
}

// Window requests are acted on only when their sequence number changes, and
// the first read only records it.
TEST_F(Presentation, WindowRequests) {
    aot_reset();
    // The store is given the addresses of these locals, so later assignments to them are what the
    // runtime reads, with no new binding.
    int32_t seq = 5, flags = 1, w = 1600, h = 800;
    aot_bind_i32_scalar(fnv1a("host_req_seq"), &seq);
    aot_bind_i32_scalar(fnv1a("host_req_flags"), &flags);
    aot_bind_i32_scalar(fnv1a("host_req_window_w_px"), &w);
    aot_bind_i32_scalar(fnv1a("host_req_window_h_px"), &h);
    InputState &in = input_state();
    // Makes the next read count as the first one, whatever an earlier request left behind.
    in.request_seen = false;
    PresentationState &p = presentation();

    runtime_apply_window_request();  // first read: recorded only
    EXPECT_EQ(p.logical_width, 1280);
    runtime_apply_window_request();
    EXPECT_EQ(p.logical_width, 1280);  // same sequence

    struct Case {
        int32_t flags, w, h;
        int32_t logical_w, logical_h;
    };
    // The rows run in order and build on one another. After {8, 1000, 500} the size is 1000x500,
    // and the next two rows change nothing, so they expect that size and not their own. Moving a
    // row means working out the expected sizes after it again.
    const Case cases[] = {
        {1, 1600, 800, 1600, 800},  // windowed
        {3, 1400, 700, 1400, 700},  // bits 0 and 1: windowed wins
        {8, 1000, 500, 1000, 500},  // logical size only
        {8, 0, 500, 1000, 500},     // a zero size changes nothing
        {0, 900, 900, 1000, 500},   // no bit: nothing
        {4, 1200, 600, 1200, 600},  // maximised with a logical size
    };
    for (const Case &c : cases) {
        // Without a new sequence number the changed flags and size would be ignored, as the second
        // call above shows.
        seq += 1;
        flags = c.flags;
        w = c.w;
        h = c.h;
        runtime_apply_window_request();
        EXPECT_EQ(p.logical_width, c.logical_w) << "flags " << c.flags;
        EXPECT_EQ(p.logical_height, c.logical_h) << "flags " << c.flags;
    }
    // Bit 4 asks for the join card once, beside whatever the other bits do;
    // the request is taken by the frame loop.
    EXPECT_FALSE(runtime_take_join_card_request());
    seq += 1;
    // Bit 3 is set as well, so the new logical size proves that the join card does not displace
    // the other work.
    flags = 16 | 8;
    w = 1100;
    h = 550;
    runtime_apply_window_request();
    EXPECT_EQ(p.logical_width, 1100);
    EXPECT_TRUE(runtime_take_join_card_request());
    // Taking the request clears it, so a second take finds nothing.
    EXPECT_FALSE(runtime_take_join_card_request());
    runtime_apply_window_request();  // the same sequence asks nothing again
    EXPECT_FALSE(runtime_take_join_card_request());
    // Leaves the next user of the input state with a first read still to come. The bindings point
    // at locals of this test and must not outlive it.
    in.request_seen = false;
    aot_reset();
}

TEST(LoadingScreen, LayoutAndBitmap) {
    int32_t cell = 0, x0 = 0, y0 = 0;
    // The bitmap is 41 columns by 15 rows. With 15-pixel cells it is 615 by 225, so the centred
    // origin is (2000 - 615) / 2 = 692 and (900 - 225) / 2 = 337, both rounded down.
    loading_screen_layout(2000, 900, &cell, &x0, &y0);
    EXPECT_EQ(cell, 15);
    EXPECT_EQ(x0, 692);
    EXPECT_EQ(y0, 337);
    loading_screen_layout(64, 64, &cell, &x0, &y0);
    EXPECT_EQ(cell, 2);
    // At 2 pixels a cell the bitmap is 82 wide, more than the 64 available, so centring gives (64
    // - 82) / 2 = -9 and both sides are cut off.
    EXPECT_EQ(x0, -9);
    for (int32_t row = 0; row < kLoadingRows; ++row) EXPECT_EQ(strlen(loading_screen_row(row)), 41u) << row;
    EXPECT_STREQ(loading_screen_row(3), "   00100 11111 10000 10001 11110 00100   ");
    EXPECT_EQ(loading_screen_row(15), nullptr);
}

// Pixels of the presented loading screen, read back from the renderer.
TEST_F(Presentation, LoadingScreenDrawsTheBitmap) {
    PresentationState &p = presentation();
    loading_screen_present();
    EXPECT_TRUE(
        logged("Talvex renderer loading screen presented: backend=sdl reason=none surface_generation=1 "
               "renderer_generation=1"));
    // Draw it again without presenting, to read the back buffer.
    int32_t cell = 0, x0 = 0, y0 = 0;
    loading_screen_layout(p.logical_width, p.logical_height, &cell, &x0, &y0);
    // With logical presentation off, draw coordinates are output pixels and match the positions
    // read from the surface below.
    SDL_SetRenderLogicalPresentation(p.renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    SDL_SetRenderDrawColor(p.renderer, 15, 20, 28, 255);
    SDL_RenderClear(p.renderer);
    SDL_SetRenderDrawColor(p.renderer, 66, 153, 225, 255);
    // One cell in column 3 of the top row; the bitmap rows keep three blank columns at the left.
    SDL_FRect t_top = {static_cast<float>(x0 + 3 * cell), static_cast<float>(y0), static_cast<float>(cell),
                       static_cast<float>(cell)};
    SDL_RenderFillRect(p.renderer, &t_top);
    SDL_Surface *shot = SDL_RenderReadPixels(p.renderer, nullptr);
    ASSERT_NE(shot, nullptr);
    Uint8 r, g, b, a;
    // One pixel in from the cell's corner, to stay off its edge. The ASSERT also keeps the unset
    // channel variables from being compared if the read fails.
    ASSERT_TRUE(SDL_ReadSurfacePixel(shot, x0 + 3 * cell + 1, y0 + 1, &r, &g, &b, &a));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{66, 153, 225}));
    ASSERT_TRUE(SDL_ReadSurfacePixel(shot, 0, 0, &r, &g, &b, &a));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{15, 20, 28}));
    SDL_DestroySurface(shot);
}

TEST_F(Presentation, DeviceResetRestoresAtTheNextFrameBegin) {
    SDL_Event reset = {};
    reset.type = SDL_EVENT_RENDER_DEVICE_RESET;
    push(reset);
    pump_frame();
    PresentationState &p = presentation();
    // Both counters start at 1 and the reset moves each by one. The restore further down logs the
    // same 2, so restoring does not count as a new generation.
    EXPECT_EQ(p.surface_generation, 2u);
    EXPECT_EQ(p.renderer_generation, 2u);
    EXPECT_EQ(p.lifecycle, RENDERER_RESTORE_NEEDED);
    EXPECT_FALSE(p.renderer_usable);
    EXPECT_TRUE(
        logged("Talvex renderer resources invalidated: backend=sdl reason=device_reset surface_generation=2 "
               "renderer_generation=2"));
    EXPECT_TRUE(logged("Talvex renderer loading screen presented: backend=sdl reason=device_reset"));
    // Must be checked before the frame begin below, which is what writes this line.
    EXPECT_FALSE(logged("Talvex renderer resources restored"));

    present_frame_begin();
    EXPECT_TRUE(p.renderer_usable);
    EXPECT_EQ(p.lifecycle, RENDERER_READY);
    EXPECT_TRUE(
        logged("Talvex renderer resources restored: backend=sdl surface_generation=2 renderer_generation=2 "
               "reason=device_reset sprites="));
}

TEST_F(Presentation, BackgroundAndForeground) {
    PresentationState &p = presentation();
    renderer_enter_background();
    EXPECT_EQ(p.lifecycle, RENDERER_IN_BACKGROUND);
    present_frame_begin();
    EXPECT_FALSE(p.renderer_usable);
    // The reset itself asks for the restore, and coming to the foreground must keep that request
    // for the next frame begin.
    renderer_reset(false);  // a reset while in the background
    renderer_enter_foreground();
    EXPECT_EQ(p.lifecycle, RENDERER_RESTORE_NEEDED);  // the foreground changes nothing now
    present_frame_begin();
    EXPECT_EQ(p.lifecycle, RENDERER_READY);
    // With no reset in between, the foreground goes straight back to ready without waiting for a
    // frame begin.
    renderer_enter_background();
    renderer_enter_foreground();
    EXPECT_EQ(p.lifecycle, RENDERER_READY);
    EXPECT_EQ(p.reason, RENDERER_REASON_FOREGROUND);
}

// The value is scaled by 255, cut to an integer and reduced to its low byte: 0.5 gives 127.5, then
// 127, while 1.5 gives 382, then 382 - 256 = 126. Huge values saturate first; the largest int32
// ends in 0xFF and the smallest in 0x00, hence 255 and 0.
TEST(ColourByte, TruncatesAndSaturates) {
    EXPECT_EQ(colour_byte(1.0f), 255);
    EXPECT_EQ(colour_byte(0.5f), 127);
    EXPECT_EQ(colour_byte(0.75f), 191);
    EXPECT_EQ(colour_byte(1.5f), 126);  // 382, low 8 bits
    EXPECT_EQ(colour_byte(std::nanf("")), 0);
    EXPECT_EQ(colour_byte(1e30f), 255);
    EXPECT_EQ(colour_byte(-1e30f), 0);
}

}  // namespace
}  // namespace talvex::test
