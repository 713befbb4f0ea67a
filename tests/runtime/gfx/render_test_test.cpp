// The start-up render test: the pixel classifier, its verdict lines, a real
// run on the software renderer, and the failure banner.
#include "runtime/gfx/render_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/runtime_fixture.h"

namespace talvex::test {
namespace {

using Lines = std::vector<std::string>;

// A channel is high from 200 up and low from 55 down, and alpha is counted with the colours.
// Magenta needs at least two high channels and exactly one low: {200, 55, 200, 56} passes because
// its alpha is neither, while alpha 55 makes a second low and fails. Black needs red, green and
// blue to be exactly 0, so {0, 0, 1, 255} is unexpected.
TEST(RenderTestPixel, ClassifiesByHighAndLowChannels) {
    struct Case {
        uint8_t r, g, b, a;
        RenderTestPixel expected;
    };
    const Case cases[] = {
        {255, 0, 255, 255, RENDER_TEST_PIXEL_MAGENTA},
        {0, 255, 255, 255, RENDER_TEST_PIXEL_MAGENTA},  // another channel order still has two high, one low
        {200, 55, 200, 56, RENDER_TEST_PIXEL_MAGENTA},  // the thresholds themselves
        {199, 55, 200, 56, RENDER_TEST_PIXEL_UNEXPECTED},
        {200, 55, 200, 55, RENDER_TEST_PIXEL_UNEXPECTED},  // two low
        {0, 0, 0, 255, RENDER_TEST_PIXEL_BLACK},
        {0, 0, 0, 0, RENDER_TEST_PIXEL_BLACK},
        {128, 128, 128, 255, RENDER_TEST_PIXEL_UNEXPECTED},
        {0, 0, 1, 255, RENDER_TEST_PIXEL_UNEXPECTED},
    };
    for (const Case &c : cases) {
        // The casts make the message show numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(render_test_classify_pixel(c.r, c.g, c.b, c.a), c.expected)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    }
}

// Gives each test a software renderer that draws into a memory surface, so real drawing and
// readback work without a window.
class RenderTestOnSoftware : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateSurface(kSize, kSize, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroySurface(surface_);
    }

    static constexpr int kSize = 200;
    // Both start as null because TearDown still runs when an ASSERT stops SetUp early.
    SDL_Surface *surface_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
};

TEST_F(RenderTestOnSoftware, FindsTheMagentaSquare) {
    SdlLogCapture log;
    EXPECT_EQ(render_startup_test(renderer_, kSize, kSize), 1);
    EXPECT_EQ(log.lines(), (Lines{"STARTUP TEST PASSED: SDL rendering verified",
                                  "  Test pixel readback: [0]=255 [1]=0 [2]=255 [3]=255 (magenta pattern detected)"}));
    // The test draws into a target texture of its own; if that stayed bound, later drawing would
    // miss the real output.
    EXPECT_EQ(SDL_GetRenderTarget(renderer_), nullptr);
    const RenderTestDiagnostics &d = render_test_diagnostics();
    EXPECT_TRUE(d.passed);
    EXPECT_EQ(d.pixels_correct, 1);
    EXPECT_STREQ(d.renderer_name, SDL_SOFTWARE_RENDERER);
    EXPECT_STREQ(d.info, "SDL3 renderer");
}

// Pixels are passed straight to the judge, since a working renderer only ever yields the first
// verdict. Only black fails: the grey row is neither magenta nor black, yet returns 1 with a
// different line.
TEST_F(RenderTestOnSoftware, VerdictLinesAndDiagnostics) {
    struct Case {
        uint8_t r, g, b, a;
        int32_t result;
        Lines lines;
    };
    const Case cases[] = {
        {255,
         0,
         255,
         255,
         1,
         {"STARTUP TEST PASSED: SDL rendering verified",
          "  Test pixel readback: [0]=255 [1]=0 [2]=255 [3]=255 (magenta pattern detected)"}},
        {0,
         0,
         0,
         255,
         0,
         {"STARTUP TEST FAILED: SDL pixel verification failed: got black [0,0,0,255]. Rendering may not be working.",
          "  SDL_Renderer: software"}},
        {128,
         128,
         128,
         255,
         1,
         {"STARTUP TEST PASSED: SDL rendering verified (unexpected format)",
          "  Test pixel readback: [0]=128 [1]=128 [2]=128 [3]=255"}},
    };
    for (const Case &c : cases) {
        // The judge prints the renderer name recorded by a full run. This run comes before the
        // capture is made, so its own lines stay out of the comparison.
        ASSERT_EQ(render_startup_test(renderer_, kSize, kSize), 1);  // names the renderer
        SdlLogCapture verdict;
        EXPECT_EQ(render_test_judge_pixel(c.r, c.g, c.b, c.a), c.result);
        EXPECT_EQ(verdict.lines(), c.lines);
        const RenderTestDiagnostics &d = render_test_diagnostics();
        EXPECT_EQ(d.passed, c.result == 1);
        // Still 1 in the later cases, so counts do not add up from one case to the next.
        EXPECT_EQ(d.pixels_tested, 1);
        EXPECT_EQ(d.pixels_correct, c.result);
    }
}

TEST_F(RenderTestOnSoftware, PassesWithAWarningWhenNoTargetTextureCanBeMade) {
    SdlLogCapture log;
    // A width of 0 makes the texture creation fail while the renderer itself is good. That is a
    // warning and still returns 1, with no pixel tested.
    EXPECT_EQ(render_startup_test(renderer_, 0, kSize), 1);
    ASSERT_EQ(log.lines().size(), 2u);
    // rfind with position 0 is a starts-with test. SDL's own error text follows the prefix and is
    // left unpinned.
    EXPECT_EQ(log.lines()[0].rfind("STARTUP TEST WARNING: SDL_CreateTexture (target) failed: ", 0), 0u);
    EXPECT_NE(log.lines()[0].find(". Cannot verify rendering."), std::string::npos);
    EXPECT_EQ(log.lines()[1], "STARTUP TEST PASSED: SDL renderer created (readback not available)");
    EXPECT_EQ(render_test_diagnostics().pixels_tested, 0);
}

TEST(RenderTest, FailsAtTheClearWithoutARenderer) {
    SdlLogCapture log;
    EXPECT_EQ(render_startup_test(nullptr, 64, 64), 0);
    // Creating a texture would fail on a null renderer too, so a single line about the clear shows
    // that the clear comes first and that its failure ends the run.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("STARTUP TEST FAILED: SDL_RenderClear failed: ", 0), 0u);
    EXPECT_STREQ(render_test_diagnostics().renderer_name, "unknown");
    EXPECT_FALSE(render_test_diagnostics().passed);
}

TEST_F(RenderTestOnSoftware, BannerNamesTheErrorAndTheRenderer) {
    // The banner takes only the output file and reads the rest from the shared diagnostics. This
    // run supplies the renderer name and info, and the black pixel below then replaces the pass
    // with an error and 0 correct pixels.
    ASSERT_EQ(render_startup_test(renderer_, kSize, kSize), 1);
    render_test_judge_pixel(0, 0, 0, 255);
    FILE *out = tmpfile();
    ASSERT_NE(out, nullptr);
    render_test_write_failure_banner(out);
    // C requires repositioning between writing and reading the same stream, and the read has to
    // start at the top.
    rewind(out);
    std::string text;
    char chunk[512];
    while (fgets(chunk, sizeof chunk, out) != nullptr) text += chunk;
    fclose(out);
    EXPECT_EQ(text,
              "\n"
              "=== TALVEX GRAPHICS STARTUP TEST FAILED ===\n"
              "Error: SDL pixel verification failed: got black [0,0,0,255]. Rendering may not be working.\n"
              "\n"
              "Diagnostics:\n"
              "  Mode: SDL Renderer\n"
              "  Renderer: software\n"
              "  Info: SDL3 renderer\n"
              "  Pixels Tested: 1\n"
              "  Pixels Correct: 0\n"
              "\n"
              "Possible causes:\n"
              "  - Running in a headless environment without display\n"
              "  - GPU driver not properly installed\n"
              "  - Remote desktop or virtual machine without GPU passthrough\n"
              "  - Incompatible graphics hardware\n"
              "\n"
              "To disable this test, unset: TALVEX_RUN_RENDER_TEST (or set to 0)\n" +
                  std::string(48, '=') + "\n\n");
}

}  // namespace
}  // namespace talvex::test
