// The performance overlay: sampling around the present, the ring's worst
// frame work, the panel's lines and colours, and the panel drawn on a
// software renderer.
#include "runtime/gfx/perf_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/runtime_fixture.h"

namespace talvex::test {
namespace {

using Lines = std::array<std::string, kPerfLineCount>;
using Rgb = std::array<int, 3>;

// Copies the lines into strings so that a comparison goes by their text and a failure prints them.
Lines lines_of(const PerfPanel &panel) {
    Lines lines;
    for (size_t i = 0; i < kPerfLineCount; ++i) lines[i] = panel.lines[i];
    return lines;
}

// Leaves alpha out; the tests check it separately where it matters.
Rgb rgb_of(const SDL_Color &c) {
    return {c.r, c.g, c.b};
}

// A full sample: 5 ms tick, 3 ms guest render, host render chosen so the
// frame work is `frame_work`, 1.234 ms present wait, counts 1 to 4.
PerfSample sample_with_frame_work(uint32_t frame_work) {
    // `frame_work` must be at least 8000, because the host render time is the unsigned rest after
    // 5000 + 3000 and would wrap around below that. For example, 16667 leaves 8667, which the
    // panel shows as 8.67 ms.
    PerfSample s = {};
    s.kind = 1;
    s.size = sizeof s;
    memset(s.reserved_a, 0xFF, sizeof s.reserved_a);
    memset(s.reserved_b, 0xFF, sizeof s.reserved_b);
    s.tick = 5000;
    s.guest_render = 3000;
    s.host_render = frame_work - 8000;
    s.frame_work = frame_work;
    s.present_wait = 1234;
    // The command count is the sum of the four others: 1 + 2 + 3 + 4 = 10.
    s.lines = 1, s.rects = 2, s.sprites = 3, s.texts = 4, s.commands = 10;
    // Four bytes, so the terminating zero is copied as well.
    memcpy(s.backend, "SDL", 4);
    return s;
}

class PerfOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The overlay's state outlives a test, so it is reset both before and after each one.
        perf_overlay_reset();
        surface_ = SDL_CreateSurface(kWidth, kHeight, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        // The software renderer draws into `surface_`, which lets the tests read the pixels back
        // directly.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        perf_overlay_reset();
        // The renderer goes first because it still refers to the surface.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroySurface(surface_);
    }

    // One frame as the loop runs it: durations, counts, then the present.
    void present_frame(uint64_t tick_us, uint64_t render_us, uint32_t counts) {
        // Durations and counts have to be set before the present, since the present is what puts
        // them into a sample. The same count goes to all four kinds, so the sample's command total
        // is four times `counts`.
        perf_overlay_record_durations(tick_us, render_us);
        perf_overlay_set_counts(counts, counts, counts, counts);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(perf_overlay_present(renderer_));
    }

    Rgb pixel(int x, int y) {
        // If the read fails, the values stay 0 and the pixel counts as black.
        uint8_t r = 0, g = 0, b = 0, a = 0;
        SDL_ReadSurfacePixel(surface_, x, y, &r, &g, &b, &a);
        return {r, g, b};
    }

    // Whether any pixel of rows y0 .. y1 - 1 has the colour.
    bool row_band_has(int y0, int y1, const Rgb &colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (pixel(x, y) == colour) return true;
            }
        }
        return false;
    }

    // Large enough to leave bare surface right of and below the panel, which ends before x = 492
    // and y = 116 when the logical width is 500.
    static constexpr int kWidth = 520, kHeight = 140;
    SDL_Surface *surface_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
};

TEST(PerfPanel, ComposesFiveLinesFromAFullSample) {
    PerfPanel panel;
    perf_overlay_compose(sample_with_frame_work(16667), 20000, panel);
    EXPECT_EQ(lines_of(panel), (Lines{"SDL  [F3]", "tick 5.00 ms  guest render 3.00 ms", "host replay 8.67 ms",
                                      "frame work 16.67 ms (worst 20.00 ms)  UNDER 16.67 ms  present wait 1.23 ms",
                                      "commands 10  lines 1  rects 2  sprites 3  text 4"}));
}

TEST(PerfPanel, FrameWorkSetsVerdictAndColourAtTheBudgetEdges) {
    struct Case {
        uint32_t frame_work;
        const char *verdict;
        Rgb colour;
    };
    // p is the frame work as a percentage of 16667, rounded down: 13334 gives 80 and 13333 gives
    // 79. The colour changes at 50, 80 and 100. The verdict compares the times themselves, so
    // 16667 has the colour for 100 percent yet is still UNDER, and 16668 is the first OVER.
    const Case cases[] = {
        {16667, "UNDER", {186, 104, 255}},                                   // p = 100
        {16668, "OVER", {186, 104, 255}},  {16666, "UNDER", {255, 91, 91}},  // p = 99
        {13334, "UNDER", {255, 91, 91}},                                     // p = 80
        {13333, "UNDER", {255, 214, 102}},                                   // p = 79
        {8334, "UNDER", {255, 214, 102}},                                    // p = 50
        {8333, "UNDER", {255, 255, 255}},                                    // p = 49
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame_work);
        PerfPanel panel;
        perf_overlay_compose(sample_with_frame_work(c.frame_work), c.frame_work, panel);
        // The budget and a frame work of 16667 both print as 16.67, so the search includes the
        // verdict word in front of the number.
        EXPECT_NE(std::string(panel.lines[3]).find(std::string(c.verdict) + " 16.67 ms"), std::string::npos)
            << panel.lines[3];
        EXPECT_EQ(rgb_of(panel.colour), c.colour);
        EXPECT_EQ(panel.colour.a, 255);
    }
}

TEST(PerfPanel, FieldsWithoutAValueLeaveTheirTextOut) {
    // A frame work of 9000 leaves 1000 for the host render, hence the 1.00 ms below.
    PerfSample s = sample_with_frame_work(9000);
    s.tick = kPerfNoValue;
    s.present_wait = kPerfNoValue;
    s.commands = kPerfNoValue;
    s.rects = kPerfNoValue;
    s.backend[0] = '\0';
    PerfPanel panel;
    // Missing values are not all treated alike: the tick keeps its label without a number, the
    // present wait and the counts vanish with their labels, and a missing worst value prints as
    // 0.00. An empty backend name shows as "native".
    perf_overlay_compose(s, kPerfNoValue, panel);
    EXPECT_EQ(lines_of(panel),
              (Lines{"native  [F3]", "tick   guest render 3.00 ms", "host replay 1.00 ms",
                     "frame work 9.00 ms (worst 0.00 ms)  UNDER 16.67 ms", "lines 1  sprites 3  text 4"}));

    // Once every value of a line is missing, its labels go too and the line is empty. Without a
    // frame work there is no percentage, and the colour falls back to white.
    s.guest_render = s.host_render = s.frame_work = kPerfNoValue;
    s.lines = s.sprites = s.texts = kPerfNoValue;
    perf_overlay_compose(s, kPerfNoValue, panel);
    EXPECT_EQ(lines_of(panel), (Lines{"native  [F3]", "", "", "", ""}));
    EXPECT_EQ(rgb_of(panel.colour), (Rgb{255, 255, 255}));
}

TEST(PerfPanel, WidthFollowsTheLogicalWidth) {
    // Up to 760 the panel is the logical width less 16, and not below 0: 760 gives 744 and 3 gives
    // 0. Past 760 it is a fixed 750, so 761 gives 750 and not 745.
    const std::pair<int32_t, int32_t> cases[] = {{1280, 750}, {761, 750}, {760, 744}, {500, 484}, {16, 0}, {3, 0}};
    for (auto [logical, panel] : cases) EXPECT_EQ(perf_overlay_panel_width(logical), panel) << logical;
}

TEST_F(PerfOverlay, ToggleLogsAndStartsFromABlankSample) {
    SdlLogCapture log;
    EXPECT_FALSE(perf_overlay_enabled());
    perf_overlay_toggle();
    EXPECT_TRUE(perf_overlay_enabled());
    PerfSample blank = perf_overlay_current_sample();
    EXPECT_EQ(blank.kind, 1u);
    // Pins the size of the sample structure, so an added or resized field shows up here.
    EXPECT_EQ(blank.size, 96u);
    EXPECT_STREQ(blank.backend, "SDL");
    for (uint32_t word : {blank.tick, blank.guest_render, blank.host_render, blank.frame_work, blank.present_wait,
                          blank.commands, blank.lines, blank.texts, blank.reserved_a[0], blank.reserved_b[4]}) {
        EXPECT_EQ(word, kPerfNoValue);
    }
    PerfPanel panel;
    // The sample and the ring are both empty, so there is no worst value either, and only the
    // title line has text.
    perf_overlay_compose(blank, perf_overlay_worst_frame_work(blank, SDL_GetPerformanceCounter()), panel);
    EXPECT_EQ(lines_of(panel), (Lines{"SDL  [F3]", "", "", "", ""}));
    EXPECT_EQ(rgb_of(panel.colour), (Rgb{255, 255, 255}));
    perf_overlay_toggle();
    EXPECT_FALSE(perf_overlay_enabled());
    // Compares the whole log, so an extra line from either toggle fails as well.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"performance HUD on (F3 toggles)", "performance HUD off (F3 toggles)"}));
}

TEST_F(PerfOverlay, EachPresentTakesASampleWhileOn) {
    perf_overlay_toggle();
    perf_overlay_mark_render_start();
    present_frame(5000, 3000, 7);
    PerfSample s = perf_overlay_current_sample();
    EXPECT_EQ(s.tick, 5000u);
    EXPECT_EQ(s.guest_render, 3000u);
    EXPECT_NE(s.host_render, kPerfNoValue);
    // The host render time is measured and varies from run to run, so the sum is checked against
    // the sample's own value: 5000 + 3000 + host render.
    EXPECT_EQ(s.frame_work, 8000u + s.host_render);
    EXPECT_NE(s.present_wait, kPerfNoValue);
    EXPECT_EQ(s.lines, 7u);
    EXPECT_EQ(s.texts, 7u);
    EXPECT_EQ(s.commands, 28u);
    EXPECT_EQ(s.reserved_a[1], kPerfNoValue);
    EXPECT_STREQ(s.backend, "SDL");

    // Without a render start the host render time is 0.
    present_frame(100, 50, 1);
    s = perf_overlay_current_sample();
    // The first present used up the only render start, so its mark must not carry over and count
    // the time since then as this frame's.
    EXPECT_EQ(s.host_render, 0u);
    EXPECT_EQ(s.frame_work, 150u);

    // Off: the present still happens, no sample is taken.
    perf_overlay_toggle();
    present_frame(9999, 9999, 9);
    // Turning the overlay off blanks the sample; had the present taken one, it would show 19998
    // here.
    EXPECT_EQ(perf_overlay_current_sample().frame_work, kPerfNoValue);
}

TEST_F(PerfOverlay, WorstFrameWorkLooksBackFiveSecondsAndForgetsOnToggle) {
    perf_overlay_toggle();
    present_frame(20000, 0, 0);
    // Taken between the two presents, so a search up to this moment covers the first sample but
    // not the second.
    uint64_t after_first = SDL_GetPerformanceCounter();
    present_frame(100, 50, 0);
    PerfSample current = perf_overlay_current_sample();
    ASSERT_EQ(current.frame_work, 150u);
    uint64_t now = SDL_GetPerformanceCounter();
    // The current frame has 150, so 20000 can only come from the ring.
    EXPECT_EQ(perf_overlay_worst_frame_work(current, now), 20000u);
    // Older than five seconds, or taken after `now`: not counted.
    EXPECT_EQ(perf_overlay_worst_frame_work(current, now + 6 * SDL_GetPerformanceFrequency()), 150u);
    // A counter value of 1 lies before both samples, which leaves only the current sample's own
    // 150.
    EXPECT_EQ(perf_overlay_worst_frame_work(current, 1), 150u);
    // A sample without frame work still finds the ring's, up to `now`.
    PerfSample no_work = current;
    no_work.frame_work = kPerfNoValue;
    EXPECT_EQ(perf_overlay_worst_frame_work(no_work, after_first), 20000u);

    // Off and on again: the overlay is enabled as before, but its ring must be empty.
    perf_overlay_toggle();
    perf_overlay_toggle();
    PerfSample blank = perf_overlay_current_sample();
    EXPECT_EQ(perf_overlay_worst_frame_work(blank, SDL_GetPerformanceCounter()), kPerfNoValue);
}

TEST_F(PerfOverlay, ResetTurnsItOffAndForgetsTheSamples) {
    perf_overlay_toggle();
    present_frame(20000, 0, 3);
    perf_overlay_reset();
    EXPECT_FALSE(perf_overlay_enabled());
    PerfSample blank = perf_overlay_current_sample();
    EXPECT_EQ(blank.frame_work, kPerfNoValue);
    // Checks the ring as well as the current sample; clearing only the latter would still give
    // 20000.
    EXPECT_EQ(perf_overlay_worst_frame_work(blank, SDL_GetPerformanceCounter()), kPerfNoValue);
}

TEST_F(PerfOverlay, TheRingHoldsTheLast1200Samples) {
    perf_overlay_toggle();
    present_frame(50000, 0, 0);  // pushed out by the 1,200 that follow
    for (size_t i = 0; i < kPerfRingSize; ++i) present_frame(10, 0, 0);
    PerfSample current = perf_overlay_current_sample();
    // No render start is marked, so each frame's work is exactly 10. The worst would be 50000 if
    // the first sample were still in the ring and less than five seconds old.
    EXPECT_EQ(perf_overlay_worst_frame_work(current, SDL_GetPerformanceCounter()), 10u);
}

TEST_F(PerfOverlay, DrawsOnlyTheFirstLineInWhiteRightAfterTurningOn) {
    // A black background makes the blended colour predictable: 170/255 of (20, 28, 38) is about
    // (13, 19, 25), and the checks allow 1 either way for rounding.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    perf_overlay_draw(renderer_, 500);  // off: nothing
    // SDL queues draw commands, so they must be flushed before the surface is read directly.
    SDL_FlushRenderer(renderer_);
    EXPECT_FALSE(row_band_has(0, kHeight, Rgb{13, 18, 25}));

    perf_overlay_toggle();
    perf_overlay_draw(renderer_, 500);
    SDL_FlushRenderer(renderer_);
    // The panel (20, 28, 38) at alpha 170 over black, 484 wide from x = 8.
    const Rgb panel = pixel(300, 100);
    EXPECT_NEAR(panel[0], 13, 1);
    EXPECT_NEAR(panel[1], 18, 1);
    EXPECT_NEAR(panel[2], 25, 1);
    // With a width of 484 from x = 8, the last panel column is 491 and column 492 is still black.
    // In the same way the panel's 108 rows end at y = 115.
    EXPECT_EQ(pixel(8 + 483, 100), panel);
    EXPECT_EQ(pixel(8 + 484, 100), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(300, 8 + 108), (Rgb{0, 0, 0}));
    // Line 0 sits at y 11 .. 18 in white; lines 1 to 4 (y 29 and below) are empty.
    EXPECT_TRUE(row_band_has(11, 19, Rgb{255, 255, 255}));
    // The search runs to the bottom of the surface, so white text from any of the lower lines
    // would be found.
    EXPECT_FALSE(row_band_has(19, kHeight, Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace talvex::test
