// The start-up render test: proves that the renderer really draws, by
// filling a magenta square on a render-target texture and reading its centre
// pixel back. Graphics start-up runs it when TALVEX_RUN_RENDER_TEST asks for
// it, and gives up with the failure banner when it fails.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>

// What a read-back test pixel shows.
enum RenderTestPixel : int32_t {
    RENDER_TEST_PIXEL_MAGENTA = 0,     // at least two channels >= 200, exactly one < 56
    RENDER_TEST_PIXEL_BLACK = 1,       // red, green and blue all 0: nothing was drawn
    RENDER_TEST_PIXEL_UNEXPECTED = 2,  // drawn, in some other channel order
};

// The last test's findings, printed by the failure banner.
struct RenderTestDiagnostics {
    bool passed;
    int32_t pixels_tested;   // 0 or 1
    int32_t pixels_correct;  // 0 or 1
    char error[512];
    char renderer_name[128];  // "unknown" when SDL names none
    const char *info;         // "SDL3 renderer"
};

// Runs the test on the renderer for a logical width × height and logs
// "STARTUP TEST PASSED: ..." or "STARTUP TEST FAILED: ...". A renderer that
// cannot read back passes with a warning. 1 passed, 0 failed. The render
// target is the window again afterwards.
int32_t render_startup_test(SDL_Renderer *renderer, int32_t width, int32_t height);

RenderTestPixel render_test_classify_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Concludes the test from the read-back pixel: records the verdict in the
// diagnostics and logs its lines. 1 passed, 0 failed.
int32_t render_test_judge_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

const RenderTestDiagnostics &render_test_diagnostics(void);

// Writes the failure banner with the diagnostics to `out`, flushed.
void render_test_write_failure_banner(FILE *out);

// The failure banner on standard error.
void render_test_print_banner(void);
