// Graphics start-up and shut-down on SDL's offscreen driver.
#include "runtime/gfx/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/gfx/graphics_options.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/input.h"
#include "runtime/runtime_fixture.h"
#include "window_fixture.h"

namespace talvex::test {
namespace {

class GraphicsStartup : public ::testing::Test {
protected:
    void SetUp() override {
        use_software_rendering();
        // Clears the options first, so that settings of the shell that runs the tests cannot
        // change the window.
        for (SdlEnv *env : {&recording_, &width_, &height_, &fps_, &hidden_, &render_test_, &skip_test_}) env->unset();
    }
    // Also runs after a failed assertion, and after a test that never started graphics, so
    // shutting down must work in both states.
    void TearDown() override { gfx_shutdown(); }
    // Starts graphics and keeps what was logged. gfx_init routes SDL's log
    // to standard error, so that is where the lines are read.
    int32_t start(int32_t width, int32_t height) {
        ::testing::internal::CaptureStderr();
        int32_t started = gfx_init(width, height, "quilby_and_reruruv");
        // Ends the capture before any check can leave the test. The text replaces the old log_, so
        // logged() sees the latest start only.
        log_ = ::testing::internal::GetCapturedStderr();
        return started;
    }
    bool logged(const std::string &text) const { return log_.find(text) != std::string::npos; }
    SDL_WindowFlags window_flags() const { return SDL_GetWindowFlags(presentation().window); }

    std::string log_;
    SdlEnv recording_{"TALVEX_RECORDING_PRESENTATION"};
    SdlEnv width_{"TALVEX_RECORDING_WIDTH"};
    SdlEnv height_{"TALVEX_RECORDING_HEIGHT"};
    SdlEnv fps_{"TALVEX_RECORDING_FPS"};
    SdlEnv hidden_{"TALVEX_WINDOW_HIDDEN"};
    SdlEnv render_test_{"TALVEX_RUN_RENDER_TEST"};
    SdlEnv skip_test_{"TALVEX_SKIP_RENDER_TEST"};
};

TEST_F(GraphicsStartup, NormalWindowAndItsFirstFrameState) {
    ASSERT_EQ(start(1280, 720), 1) << log_;
    // A reference to the one shared state, not a copy: the checks after the shut-down below read
    // the new values through it.
    const PresentationState &p = presentation();
    EXPECT_TRUE(window_flags() & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(window_flags() & SDL_WINDOW_HIGH_PIXEL_DENSITY);
    EXPECT_FALSE(p.recording.on);
    EXPECT_EQ(p.lifecycle, RENDERER_READY);
    EXPECT_EQ(p.surface_generation, 1u);
    EXPECT_TRUE(logged("Talvex graphics initialized (SDL renderer): 1280x720 name=")) << log_;
    EXPECT_TRUE(
        logged("Talvex renderer loading screen presented: backend=sdl reason=none surface_generation=1 "
               "renderer_generation=1\n"))
        << log_;
    EXPECT_TRUE(logged("Talvex display metrics: logical=1280x720 ")) << log_;
    EXPECT_FALSE(logged("Talvex recording presentation")) << log_;
    EXPECT_EQ(input_state().quit, false);

    // A second start only re-presents the window.
    ASSERT_EQ(start(2000, 900), 1);
    // The window is kept: there is a line for the new logical size and none for an initialization.
    EXPECT_TRUE(logged("Talvex window presentation: mode=windowed logical=2000x900")) << log_;
    EXPECT_FALSE(logged("Talvex graphics initialized")) << log_;

    ::testing::internal::CaptureStderr();
    // Called outside start(), so it needs a capture of its own for its log line.
    gfx_shutdown();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Talvex graphics shutdown"), std::string::npos);
    EXPECT_EQ(p.window, nullptr);
    // The count starts over, so the next start does not continue from the old generation.
    EXPECT_EQ(p.surface_generation, 0u);
    EXPECT_EQ(p.lifecycle, RENDERER_NOT_STARTED);
    ASSERT_EQ(start(640, 480), 1);  // and again after a shut-down
    EXPECT_TRUE(logged("Talvex graphics initialized (SDL renderer): 640x480")) << log_;
}

TEST_F(GraphicsStartup, RecordingPresentation) {
    recording_.set("1");
    width_.set("1920");
    height_.set("1080");
    fps_.set("30");
    // The recording size wins over the size passed here: 1280x720 is asked for and 1920x1080 comes
    // out, as the checks below show. The window is hidden although TALVEX_WINDOW_HIDDEN is unset.
    ASSERT_EQ(start(1280, 720), 1);
    const PresentationState &p = presentation();
    EXPECT_TRUE(logged("Talvex recording presentation: hidden=1 logical=1920x1080 physical=1920x1080 fps=30\n"))
        << log_;
    EXPECT_EQ(p.logical_width, 1920);
    EXPECT_EQ(p.logical_height, 1080);
    EXPECT_TRUE(window_flags() & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(window_flags() & SDL_WINDOW_MAXIMIZED);
    // Starts at a value the checks reject, so the 0 must come from SDL. Recording runs without
    // vertical sync.
    int vsync = -1;
    ASSERT_TRUE(SDL_GetRenderVSync(p.renderer, &vsync));
    EXPECT_EQ(vsync, 0);
}

TEST_F(GraphicsStartup, RecordingNeedsThreeWholeNumbers) {
    recording_.set("1");
    width_.set("1920");
    height_.set("1080");
    // Zero, trailing text, nothing, a sign and a leading space. Width and height are good
    // throughout, so the frame rate alone turns recording off. The options are read directly,
    // without opening a window.
    for (const char *fps : {"0", "30x", "", "-30", " 30"}) {
        fps_.set(fps);
        EXPECT_FALSE(read_recording_presentation().on) << "fps '" << fps << "'";
    }
    // Back to a good rate, so that the switch alone decides the next two results.
    fps_.set("30");
    recording_.set("0");
    EXPECT_FALSE(read_recording_presentation().on);
    recording_.set("");
    EXPECT_TRUE(read_recording_presentation().on);  // set and not "0"
}

TEST_F(GraphicsStartup, HiddenWindowOption) {
    // Being set is enough, even to an empty value; "0" below counts as off.
    hidden_.set("");
    ASSERT_EQ(start(800, 600), 1);
    EXPECT_TRUE(window_flags() & SDL_WINDOW_HIDDEN);
    // Needed between the two starts: a start with a window already open would only present that
    // window again, and the changed option would not show.
    gfx_shutdown();
    hidden_.set("0");
    ASSERT_EQ(start(800, 600), 1);
    EXPECT_FALSE(window_flags() & SDL_WINDOW_HIDDEN);
}

TEST_F(GraphicsStartup, RenderTestRunsOnlyWhenAskedAndNotSkipped) {
    render_test_.set("1");
    // Both are on, and the skip wins. Below, "0" counts as not skipping, so the same request then
    // runs the test.
    skip_test_.set("1");
    ASSERT_EQ(start(640, 480), 1);
    EXPECT_FALSE(logged("STARTUP TEST")) << log_;
    gfx_shutdown();
    skip_test_.set("0");
    ASSERT_EQ(start(640, 480), 1);
    EXPECT_TRUE(logged("STARTUP TEST PASSED: SDL rendering verified\n")) << log_;
}

}  // namespace
}  // namespace talvex::test
