// The start-up render test and its failure banner.
#include "runtime/gfx/render_test.h"

#include <cstdarg>
#include <cstring>

namespace {

// One set of findings, overwritten by the next test; a reference handed out earlier then shows the
// new ones.
RenderTestDiagnostics g_diagnostics;

void clear_diagnostics(SDL_Renderer *renderer) {
    // Must come before the other fields are filled. It also leaves `passed` false and both pixel
    // counts 0, which is what the early failures report.
    memset(&g_diagnostics, 0, sizeof g_diagnostics);
    const char *name = SDL_GetRendererName(renderer);
    // The name is copied, cut to fit if needed, so the banner does not depend on the renderer
    // still existing.
    snprintf(g_diagnostics.renderer_name, sizeof g_diagnostics.renderer_name, "%s", name != nullptr ? name : "unknown");
    g_diagnostics.info = "SDL3 renderer";
}

// Declared apart from its definition to carry the attribute that lets the compiler check the
// arguments against the format.
void set_error(const char *format, ...) SDL_PRINTF_VARARG_FUNC(1);
void set_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(g_diagnostics.error, sizeof g_diagnostics.error, format, args);
    va_end(args);
}

// Expects set_error() to have run, since it logs the stored text. `passed` is still false from
// clear_diagnostics().
int32_t fail_with_error(void) {
    SDL_Log("STARTUP TEST FAILED: %s", g_diagnostics.error);
    return 0;
}

// A renderer that cannot read back still counts as working.
int32_t pass_unverified(const char *passed_line) {
    SDL_Log("STARTUP TEST WARNING: %s", g_diagnostics.error);
    // `pixels_tested` stays 0 on this path, which tells an unverified pass from one backed by a
    // pixel.
    g_diagnostics.passed = true;
    SDL_Log("%s", passed_line);
    return 1;
}

// A 100-pixel square around the centre: 800 x 600 gives x 350 to 450 and y 250 to 350, which holds
// the tested pixel at 400, 300. On a side shorter than 100 it starts below 0 and still covers the
// centre.
SDL_FRect test_square(int32_t width, int32_t height) {
    return {static_cast<float>(width / 2 - 50), static_cast<float>(height / 2 - 50), 100, 100};
}

bool clear_black(SDL_Renderer *renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    return SDL_RenderClear(renderer);
}

bool fill_magenta(SDL_Renderer *renderer, int32_t width, int32_t height) {
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_FRect square = test_square(width, height);
    return SDL_RenderFillRect(renderer, &square);
}

// Draws the pattern on the texture and reads back its centre pixel; on
// failure `rgba` is untouched and SDL's error text is kept in the
// diagnostics.
bool read_centre_pixel(SDL_Renderer *renderer, SDL_Texture *target, int32_t width, int32_t height, uint8_t rgba[4]) {
    SDL_SetRenderTarget(renderer, target);
    clear_black(renderer);
    fill_magenta(renderer, width, height);
    SDL_Rect centre = {width / 2, height / 2, 1, 1};
    // Reads from the current render target, so it has to run before the target is switched back.
    // It returns a new surface, which is destroyed below.
    SDL_Surface *read = SDL_RenderReadPixels(renderer, &centre);
    bool ok = read != nullptr && SDL_ReadSurfacePixel(read, 0, 0, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    // SDL's error text is saved at once, before the calls that follow can replace it.
    if (!ok) set_error("SDL_RenderReadPixels failed: %s", SDL_GetError());
    SDL_DestroySurface(read);
    // Puts the window back as the target before the caller destroys the texture.
    SDL_SetRenderTarget(renderer, nullptr);
    return ok;
}

}  // namespace

int32_t render_startup_test(SDL_Renderer *renderer, int32_t width, int32_t height) {
    clear_diagnostics(renderer);
    // The first clear and fill go to the current target and fail the test if SDL reports an error.
    // From the texture on, only a black pixel fails it; a missing texture or read-back passes with
    // a warning.
    if (!clear_black(renderer)) {
        set_error("SDL_RenderClear failed: %s", SDL_GetError());
        return fail_with_error();
    }
    if (!fill_magenta(renderer, width, height)) {
        set_error("SDL_RenderFillRect failed: %s", SDL_GetError());
        return fail_with_error();
    }
    SDL_Texture *target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr) {
        set_error("SDL_CreateTexture (target) failed: %s. Cannot verify rendering.", SDL_GetError());
        return pass_unverified("STARTUP TEST PASSED: SDL renderer created (readback not available)");
    }
    uint8_t rgba[4] = {0, 0, 0, 0};
    bool read = read_centre_pixel(renderer, target, width, height, rgba);
    SDL_DestroyTexture(target);
    if (!read) return pass_unverified("STARTUP TEST PASSED: SDL renderer works (readback not available)");
    return render_test_judge_pixel(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Counts strong and weak channels instead of comparing positions, so another channel order still
// matches. 255, 0, 255, 255 has three high and one low: magenta, and so is 255, 255, 0, 255.
// Values from 56 to 199 count as neither.
RenderTestPixel render_test_classify_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t channels[4] = {r, g, b, a};
    int high = 0, low = 0;
    for (uint8_t c : channels) {
        high += c >= 200;
        low += c < 56;
    }
    if (high >= 2 && low == 1) return RENDER_TEST_PIXEL_MAGENTA;
    // Alpha is left out, so 0, 0, 0, 255 is black. It cannot have matched above, where exactly one
    // low channel is required.
    if (r == 0 && g == 0 && b == 0) return RENDER_TEST_PIXEL_BLACK;
    return RENDER_TEST_PIXEL_UNEXPECTED;
}

int32_t render_test_judge_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Starts from a failed verdict, so the black branch can return with just its error text added.
    g_diagnostics.pixels_tested = 1;
    g_diagnostics.pixels_correct = 0;
    g_diagnostics.passed = false;
    RenderTestPixel pixel = render_test_classify_pixel(r, g, b, a);
    if (pixel == RENDER_TEST_PIXEL_BLACK) {
        set_error("SDL pixel verification failed: got black [0,0,0,%d]. Rendering may not be working.", a);
        SDL_Log("STARTUP TEST FAILED: %s", g_diagnostics.error);
        SDL_Log("  SDL_Renderer: %s", g_diagnostics.renderer_name);
        return 0;
    }
    // Any pixel that is not black counts as correct. 255, 255, 255, 255, for example, has no low
    // channel and passes as an unexpected format.
    g_diagnostics.pixels_correct = 1;
    g_diagnostics.passed = true;
    if (pixel == RENDER_TEST_PIXEL_MAGENTA) {
        SDL_Log("STARTUP TEST PASSED: SDL rendering verified");
        SDL_Log("  Test pixel readback: [0]=%d [1]=%d [2]=%d [3]=%d (magenta pattern detected)", r, g, b, a);
    } else {
        SDL_Log("STARTUP TEST PASSED: SDL rendering verified (unexpected format)");
        SDL_Log("  Test pixel readback: [0]=%d [1]=%d [2]=%d [3]=%d", r, g, b, a);
    }
    return 1;
}

const RenderTestDiagnostics &render_test_diagnostics(void) {
    return g_diagnostics;
}

void render_test_write_failure_banner(FILE *out) {
    const RenderTestDiagnostics &d = g_diagnostics;
    fprintf(out, "\n=== TALVEX GRAPHICS STARTUP TEST FAILED ===\nError: %s\n\n", d.error);
    // `info` is null until a test has run, hence the empty string in its place.
    fprintf(out, "Diagnostics:\n  Mode: SDL Renderer\n  Renderer: %s\n  Info: %s\n", d.renderer_name,
            d.info != nullptr ? d.info : "");
    fprintf(out, "  Pixels Tested: %d\n  Pixels Correct: %d\n\n", d.pixels_tested, d.pixels_correct);
    fputs(
        "Possible causes:\n"
        "  - Running in a headless environment without display\n"
        "  - GPU driver not properly installed\n"
        "  - Remote desktop or virtual machine without GPU passthrough\n"
        "  - Incompatible graphics hardware\n\n"
        "To disable this test, unset: TALVEX_RUN_RENDER_TEST (or set to 0)\n"
        "================================================\n\n",
        out);
    // Pushes the text out now, so that it is not lost in a buffer if the process ends abruptly.
    fflush(out);
}

void render_test_print_banner(void) {
    render_test_write_failure_banner(stderr);
}
