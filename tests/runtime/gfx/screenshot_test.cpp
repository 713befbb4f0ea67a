// Screenshots: the request read from the environment, the capture of a real
// software-rendered frame with its letterbox bars, and the step that takes
// it at the target frame.
#include "runtime/gfx/screenshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decoded_image.h"
#include "runtime/asset_root.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/input.h"
#include "runtime/runtime_fixture.h"

namespace talvex::test {
namespace {

using Pixel = std::vector<uint8_t>;
// Drives the screenshot calls end to end and judges them by settings, file signatures, decoded
// pixels, exact log lines and the quit and failure flags. A request travels from environment
// variables through screenshot_read_settings into the stored settings, and screenshot_step acts on
// those; other tests hand a path straight to gfx_capture_window. Changed variables count only
// after the next screenshot_read_settings, so each test sets them first. The presentation state,
// input state and settings outlive a single test, so the fixture puts them back or resets them
// after each one.
const Pixel kBlack = {0, 0, 0, 255};
// The channels all differ, so a capture that swapped any two of them would not compare equal.
const Pixel kClear = {64, 128, 192, 255};

// The variables a screenshot request is read from, unset while a test runs.
struct ScreenshotEnv {
    ScreenshotEnv() {
        for (SdlEnv *env : {&once, &frame, &exit_after, &stage}) env->unset();
    }
    SdlEnv once{"TALVEX_SCREENSHOT_ONCE"};
    SdlEnv frame{"TALVEX_SCREENSHOT_FRAME"};
    SdlEnv exit_after{"TALVEX_EXIT_AFTER_SCREENSHOT"};
    SdlEnv stage{"TALVEX_PARITY_CAPTURE_STAGE"};
};

// Returns the first n bytes, or an empty string when the file is missing or shorter than n,
// because a short read leaves the stream failed. A comparison with a signature then fails instead
// of matching padding zeros.
std::string file_magic(const std::string &path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string magic(n, '\0');
    in.read(magic.data(), static_cast<std::streamsize>(n));
    return in ? magic : std::string();
}

TEST(ScreenshotSettings, ReadFromTheEnvironment) {
    struct Case {
        const char *once, *exit_after, *frame;
        const char *path;
        bool exit;
        int32_t target;
    };
    // A frame that is zero, negative, overflowing or followed by other text falls back to 1, while
    // "1yes" still turns exiting on.
    const Case cases[] = {
        {"shot.PNG", nullptr, nullptr, "shot.PNG", false, 1},
        {"shot.png", "1", "3", "shot.png", true, 3},
        {"shot.png", "1yes", "0", "shot.png", true, 1},
        {"shot.png", "0", "3x", "shot.png", false, 1},
        {"shot.png", "", "-2", "shot.png", false, 1},
        {"shot.png", nullptr, "99999999999", "shot.png", false, 1},
        {"", "1", "3", nullptr, false, 1},  // no path: the other two are not read
        {nullptr, "1", "3", nullptr, false, 1},
    };
    ScreenshotEnv env;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.once ? c.once : "(unset)") + " " + (c.frame ? c.frame : "(unset)"));
        // Each row sets or unsets all three variables, so nothing carries over from the row
        // before.
        c.once ? env.once.set(c.once) : env.once.unset();
        c.exit_after ? env.exit_after.set(c.exit_after) : env.exit_after.unset();
        c.frame ? env.frame.set(c.frame) : env.frame.unset();
        screenshot_read_settings();
        ScreenshotSettings s = screenshot_settings();
        // A null path is turned into "(none)" first, since a std::string must not be built from
        // null; this also compares text rather than pointers.
        EXPECT_EQ(s.path ? std::string(s.path) : "(none)", c.path ? std::string(c.path) : "(none)");
        EXPECT_EQ(s.exit_after, c.exit);
        EXPECT_EQ(s.target_frame, c.target);
        EXPECT_FALSE(s.done);
    }
    // The largest int32_t is still taken as it stands, whereas 99999999999 above falls back to 1.
    EXPECT_EQ(screenshot_parse_target_frame("2147483647"), 2147483647);
}

TEST(ScreenshotSettings, PngOnlyForADotPngEnding) {
    // Only the last ending counts, in either case, and a name that is nothing but ".png"
    // qualifies.
    const std::pair<const char *, bool> cases[] = {{"shot.PNG", true},   {"a/b.png", true},   {".png", true},
                                                   {"png", false},       {"shot.bmp", false}, {"shot.jpg", false},
                                                   {"x.png.bmp", false}, {"", false},         {nullptr, false}};
    for (auto [path, png] : cases) EXPECT_EQ(screenshot_path_wants_png(path), png) << (path ? path : "(null)");
}

// A hidden 640 × 640 window on the offscreen driver with SDL's software
// renderer, presenting a 2000 × 900 logical area letterboxed into rows
// 176 to 463, the presentation state pointing at them.
class CaptureScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion: TearDown runs even when SetUp stops early, and it
        // writes this copy back.
        saved_ = presentation();
        // Hints have to be in place before SDL_Init picks the driver; override priority also beats
        // a driver named in the environment.
        ASSERT_TRUE(SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "offscreen", SDL_HINT_OVERRIDE));
        // Keeps the window's framebuffer plain memory instead of an OpenGL texture.
        ASSERT_TRUE(SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE));
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        window_ = SDL_CreateWindow("capture", kSide, kSide, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, SDL_SOFTWARE_RENDERER);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // The scale is the smaller of 640/2000 and 640/900, so 0.32: the area becomes 640 × 288,
        // leaving (640 - 288) / 2 = 176 rows above and below.
        ASSERT_TRUE(SDL_SetRenderLogicalPresentation(renderer_, 2000, 900, SDL_LOGICAL_PRESENTATION_LETTERBOX));
        PresentationState &p = presentation();
        p.window = window_;
        p.renderer = renderer_;
        p.logical_width = 2000, p.logical_height = 900;
        p.drawable_width = p.drawable_height = kSide;
        // Matches the window, because a capture whose size differs from an active recording is
        // refused.
        p.recording = {true, kSide, kSide, 30};
        // The step counts the coming frame, presented_frames + 1, so zero here makes the default
        // target of 1 due at once.
        p.presented_frames = 0;
        p.surface_generation = p.renderer_generation = 1;
        input_state().quit = false;
        // As the loading screen does at start-up: SDL 3.2 applies the letterbox
        // offset to drawing only from the first present on.
        ASSERT_TRUE(SDL_RenderPresent(renderer_));
        // Drawn after the present, which leaves the back buffer's contents undefined; the captures
        // read this frame before any further present.
        draw_frame();
    }
    void TearDown() override {
        // The shared state lets go of the renderer and window before they are destroyed below.
        presentation() = saved_;
        input_state().quit = false;
        env_.once.unset();
        // Reading without a path drops the request, its done mark and any recorded failure, so the
        // next test starts fresh.
        screenshot_read_settings();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Black everywhere, then the logical area in the clear colour.
    void draw_frame() {
        // SDL_RenderClear covers the whole target whatever the logical presentation, which is what
        // paints the bars; the rectangle below is in logical coordinates and lands only between
        // them.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, kClear[0], kClear[1], kClear[2], kClear[3]);
        SDL_FRect all = {0, 0, 2000, 900};
        SDL_RenderFillRect(renderer_, &all);
    }

    // Runs the screenshot step for `path` with exit-after-screenshot on and
    // returns the lines it logged.
    std::vector<std::string> step_exiting_after(const std::string &path) {
        env_.once.set(path);
        env_.exit_after.set("1");
        screenshot_read_settings();
        // Starts after the settings are read, so the lines returned come from the step alone.
        SdlLogCapture log;
        screenshot_step();
        return log.lines();
    }

    // Samples both sides of each edge, rows 175 and 176 and rows 463 and 464, so an image shifted
    // by one row fails. The outer columns show that there are no bars at the sides.
    static void expect_letterboxed_frame(const std::string &path) {
        DecodedImage image = decode_image(path);
        ASSERT_TRUE(image.ok) << path;
        EXPECT_EQ(image.width, kSide);
        EXPECT_EQ(image.height, kSide);
        for (int x : {0, 320, 639}) {
            for (int y : {0, 175, 464, 639}) EXPECT_EQ(image.at(x, y), kBlack) << x << "," << y;
            for (int y : {176, 320, 463}) EXPECT_EQ(image.at(x, y), kClear) << x << "," << y;
        }
    }

    static constexpr int kSide = 640;
    PresentationState saved_;
    ScreenshotEnv env_;
    ScratchDir dir_;
    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
};

TEST_F(CaptureScene, CapturesTheWholeTargetBarsIncluded) {
    const std::string png = dir_.file("frame.png");
    // The last argument picks the format: 1 writes a PNG, 0 a BMP.
    ASSERT_EQ(gfx_capture_window(png.c_str(), 1), 1);
    EXPECT_EQ(file_magic(png, 4), "\x89PNG");
    expect_letterboxed_frame(png);

    // Without the recording presentation the capture is still the whole target.
    presentation().recording = {};
    const std::string bmp = dir_.file("frame.bmp");
    ASSERT_EQ(gfx_capture_window(bmp.c_str(), 0), 1);
    EXPECT_EQ(file_magic(bmp, 2), "BM");
    expect_letterboxed_frame(bmp);

    // The logical presentation is back as it was.
    int w = 0, h = 0;
    // Starts with values that differ from the expected ones, so the checks pass only if SDL fills
    // them in.
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    ASSERT_TRUE(SDL_GetRenderLogicalPresentation(renderer_, &w, &h, &mode));
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 900);
    EXPECT_EQ(mode, SDL_LOGICAL_PRESENTATION_LETTERBOX);
}

TEST_F(CaptureScene, ARecordingCaptureMustHaveTheRecordingSize) {
    presentation().recording = {true, 320, 320, 30};
    SdlLogCapture log;
    const std::string path = dir_.file("small.png");
    EXPECT_EQ(gfx_capture_window(path.c_str(), 1), 0);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"recording readback dimensions mismatch: got=640x640 expected=320x320"});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CaptureScene, RefusesWithoutAPathWindowRendererOrSize) {
    const std::string path = dir_.file("refused.png");
    EXPECT_EQ(gfx_capture_window(nullptr, 1), 0);
    EXPECT_EQ(gfx_capture_window("", 1), 0);
    EXPECT_EQ(gfx_capture_window(dir_.file("missing/shot.png").c_str(), 1), 0);
    PresentationState &p = presentation();
    // A copy of the intact state, put back before each breaker so that exactly one field is wrong
    // at a time.
    const PresentationState scene = p;
    void (*breakers[])(PresentationState &) = {
        [](PresentationState &s) { s.window = nullptr; },
        [](PresentationState &s) { s.renderer = nullptr; },
        [](PresentationState &s) { s.drawable_width = 0; },
        [](PresentationState &s) { s.drawable_height = -1; },
    };
    for (auto brk : breakers) {
        p = scene;
        brk(p);
        EXPECT_EQ(gfx_capture_window(path.c_str(), 1), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A path of `length` characters under `dir` that can be created: folders
// of 200 characters, then a file name ending in ".png".
std::string long_path(const std::string &dir, size_t length) {
    std::string path = dir;
    while (length - path.size() > 250) {
        path += "/" + std::string(200, 'd');
        // The result is ignored because a second call for the same dir finds folders already made.
        mkdir(path.c_str(), 0755);
    }
    return path + "/" + std::string(length - path.size() - 5, 'f') + ".png";
}

TEST_F(CaptureScene, APathIsNeverCutShort) {
    const std::string longest = long_path(dir_.path(), 1023);
    ASSERT_EQ(longest.size(), 1023u);
    EXPECT_EQ(gfx_capture_window(longest.c_str(), 1), 1);
    EXPECT_EQ(file_magic(longest, 4), "\x89PNG");

    // One more character fails the capture; nothing is written under the
    // first 1,023 characters of the name.
    const std::string too_long = long_path(dir_.path(), 1024);
    ASSERT_EQ(too_long.size(), 1024u);
    // The log line must carry the full path too, not a shortened one.
    EXPECT_EQ(step_exiting_after(too_long), std::vector<std::string>{"failed to capture screenshot: " + too_long});
    EXPECT_FALSE(std::filesystem::exists(too_long.substr(0, 1023)));
    EXPECT_TRUE(screenshot_failed_exit());
    EXPECT_TRUE(input_state().quit);
}

TEST_F(CaptureScene, AFailedCaptureWithExitAfterStopsTheRunAsAFailure) {
    const std::string path = dir_.file("missing/shot.png");
    EXPECT_EQ(step_exiting_after(path), std::vector<std::string>{"failed to capture screenshot: " + path});
    EXPECT_TRUE(input_state().quit);
    EXPECT_TRUE(screenshot_failed_exit());
    // A failed attempt also counts as done.
    EXPECT_TRUE(screenshot_settings().done);

    // Read again at the next start-up, the failure is forgotten.
    env_.once.unset();
    screenshot_read_settings();
    EXPECT_FALSE(screenshot_failed_exit());
}

TEST_F(CaptureScene, ASuccessfulCaptureLogsTheParityLineAndStops) {
    const std::string path = dir_.file("parity.bmp");
    env_.stage.set("lobby");
    // Two different numbers, so the log line would show it if the generations were swapped.
    presentation().surface_generation = 4;
    presentation().renderer_generation = 5;
    EXPECT_EQ(step_exiting_after(path),
              std::vector<std::string>{"Talvex parity capture: stage=lobby path=" + path +
                                       " frame=1 backend=sdl surface_generation=4 renderer_generation=5"});
    EXPECT_EQ(file_magic(path, 2), "BM");
    EXPECT_TRUE(input_state().quit);
    EXPECT_FALSE(screenshot_failed_exit());
}

TEST_F(CaptureScene, TheStepCapturesTheTargetFrameOnceUnderTheAssetRoot) {
    SdlEnv root("TALVEX_ASSET_ROOT");
    root.set(dir_.path());
    char resolved[1024];
    ASSERT_EQ(asset_resolve_path("shot.PNG", resolved, sizeof resolved), 1);
    // The asset root is taken once per process, so an earlier test may have fixed another; the
    // file would then land outside this test's folder.
    if (std::string(resolved) != dir_.file("shot.PNG")) GTEST_SKIP() << "this process took another asset root";

    env_.once.set("shot.PNG");
    env_.frame.set("3");
    screenshot_read_settings();
    // These are the first, second and fourth frames: the step must wait for the third and must not
    // catch up once it has passed.
    for (uint64_t presented : {0, 1, 3}) {
        presentation().presented_frames = presented;
        screenshot_step();
    }
    EXPECT_FALSE(std::filesystem::exists(resolved));
    EXPECT_FALSE(screenshot_settings().done);

    presentation().presented_frames = 2;  // the third presented frame
    screenshot_step();
    EXPECT_EQ(file_magic(resolved, 4), "\x89PNG");
    EXPECT_TRUE(screenshot_settings().done);
    // Exiting was not requested here, so the run goes on after the capture.
    EXPECT_FALSE(input_state().quit);

    // The frame count still matches the target, so only the done mark keeps the next step from
    // writing the file again.
    std::filesystem::remove(resolved);
    screenshot_step();
    EXPECT_FALSE(std::filesystem::exists(resolved));
}

}  // namespace
}  // namespace talvex::test
