// Graphics start-up and shut-down: log routing, SDL, the window and its
// renderer with letterboxed logical presentation, the first metrics, the
// loading screen, the optional start-up render test and the asset watcher;
// then everything released in the reverse direction.
#include <SDL3/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "runtime/asset_root.h"
#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/graphics_options.h"
#include "runtime/gfx/loading_screen.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/render_test.h"
#include "runtime/gfx/renderer_lifecycle.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/screenshot.h"
#include "runtime/gfx/window_presentation.h"
#include "runtime/input.h"
#include "runtime/x11_key_releases.h"

namespace {

bool g_console_minimised;  // at most once per process

// Asks the terminal that runs us to minimise its window (ESC [2t). Only when
// standard output is a terminal, so logs piped to a file stay clean.
void minimise_console(void) {
    if (g_console_minimised) return;
    // Set before the checks below, so an attempt that they skip also uses up the one try.
    g_console_minimised = true;
    if (option_off("TALVEX_CONSOLE_START_MINIMIZED") || !isatty(STDOUT_FILENO)) return;
    static const char kMinimise[] = "\x1b[2t";
    // The size is reduced by one to leave out the string's terminating zero.
    if (write(STDOUT_FILENO, kMinimise, sizeof kMinimise - 1) < 0) return;  // silent, as the step is optional
}

// Puts the per-run values back to their start, while the window, the renderer and the generation
// counters stay as they are. The caller must pass the final size, after any recording override.
void reset_presentation(int32_t width, int32_t height, const RecordingPresentation &recording) {
    PresentationState &p = presentation();
    p.recording = recording;
    p.presented_frames = 0;
    // Logical, native and drawable sizes all start equal; display_metrics_update runs later, once
    // a renderer exists.
    p.logical_width = p.native_width = p.drawable_width = width;
    p.logical_height = p.native_height = p.drawable_height = height;
    p.raster_scale_of_record = 1.0f;
    p.display_density = {0, 0};
    p.sprite_raster_ratio = {0, 0};
    p.font_raster_ratio = {0, 0};
}

SDL_Window *create_window(const char *title, int32_t width, int32_t height, bool recording) {
    SDL_WindowFlags flags = SDL_WINDOW_HIGH_PIXEL_DENSITY;
    if (recording) {
        // A recording window stays hidden and is neither resizable nor maximised, so it is created
        // at the requested size.
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED;
        if (option_on("TALVEX_WINDOW_HIDDEN")) flags |= SDL_WINDOW_HIDDEN;
    }
    const char *name = title != nullptr && title[0] != '\0' ? title : "Talvex";
    // Only the window's size is capped at 65536; the logical size held in the presentation state
    // keeps the caller's value.
    return SDL_CreateWindow(name, std::min(width, 65536), std::min(height, 65536), flags);
}

bool render_test_enabled(void) {
    // The skip option wins when both are on.
    return option_on("TALVEX_RUN_RENDER_TEST") && !option_on("TALVEX_SKIP_RENDER_TEST");
}

// Used by failed start-ups and by shut-down, so either pointer may be null. The renderer goes
// first because SDL destroys a window's renderer along with the window, which would leave
// p.renderer dangling. Clearing both pointers lets gfx_init start afresh and makes gfx_is_running
// return false.
void destroy_window_and_quit(void) {
    PresentationState &p = presentation();
    if (p.renderer != nullptr) SDL_DestroyRenderer(p.renderer);
    if (p.window != nullptr) SDL_DestroyWindow(p.window);
    p.renderer = nullptr;
    p.window = nullptr;
    SDL_Quit();
}

// Steps after the renderer exists: presentation settings, metrics, the
// loading screen and the input state.
void finish_presentation(int32_t width, int32_t height) {
    PresentationState &p = presentation();
    // Recording turns vertical sync off, so that presenting does not wait for a display. A failure
    // is logged and start-up goes on.
    if (!SDL_SetRenderVSync(p.renderer, p.recording.on ? 0 : 1)) {
        SDL_Log("SDL_SetRenderVSync failed (recording=%d): %s", p.recording.on ? 1 : 0, SDL_GetError());
    }
    // Linear filtering is already SDL 3.2's default scale mode for new textures.
    SDL_SetRenderLogicalPresentation(p.renderer, width, height, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    const char *name = SDL_GetRendererName(p.renderer);
    SDL_Log("Talvex graphics initialized (SDL renderer): %dx%d name=%s", width, height, name != nullptr ? name : "?");
    // Must run before the metrics log line below, which prints the presentation state's values.
    display_metrics_update();
    // Sampled before events are pumped and passed to input_reset at the end, which runs after the
    // loading screen is presented.
    bool minimised = (SDL_GetWindowFlags(p.window) & SDL_WINDOW_MINIMIZED) != 0;
    renderer_lifecycle_start();
    SDL_PumpEvents();
    loading_screen_present();
    SDL_Log("Talvex display metrics: logical=%dx%d native=%dx%d drawable=%dx%d scale=%.3f display_scale=%.3f "
            "display_generation=%d density_generation=%d",
            p.logical_width, p.logical_height, p.native_width, p.native_height, p.drawable_width,
            p.drawable_height, static_cast<double>(p.raster_scale_of_record), 1.0, p.display_generation,
            p.density_generation);
    input_reset(minimised);
    renderer_clear_line_queue();
}

}  // namespace

void sdl_log_output(void *, int, SDL_LogPriority, const char *message) {
    if (message == nullptr) return;
    fputs(message, stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

// Brings graphics up in steps, each needing the one before: logging, SDL, options, window,
// renderer, presentation. Failures from window creation onwards undo what was made and return 0,
// so a later call can try again.
int32_t gfx_init(int32_t width, int32_t height, const char *title) {
    PresentationState &p = presentation();
    // An existing window means graphics are already up, so the call can only retitle and
    // re-present it; an empty title keeps the current one.
    if (p.window != nullptr) {
        if (title != nullptr && title[0] != '\0') SDL_SetWindowTitle(p.window, title);
        present_windowed(width, height);
        return 1;
    }
    // Log routing is set before SDL_Init so that an initialisation failure is reported through
    // sdl_log_output as well.
    SDL_SetLogOutputFunction(sdl_log_output, nullptr);
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_INFO);
    asset_log_provenance();
    x11_key_releases_keep();
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        SDL_Log("SDL_Init failed: %s", SDL_GetError());
        return 0;
    }
    RecordingPresentation recording = read_recording_presentation();
    // The recording size replaces the caller's from here on, for the window as well as the logical
    // presentation.
    if (recording.on) {
        width = recording.width;
        height = recording.height;
        SDL_Log("Talvex recording presentation: hidden=1 logical=%dx%d physical=%dx%d fps=%u", width, height, width,
                height, recording.fps);
    }
    screenshot_read_settings();
    reset_presentation(width, height, recording);

    p.window = create_window(title, width, height, recording.on);
    if (p.window == nullptr) {
        SDL_Log("SDL_CreateWindow failed: %s", SDL_GetError());
        SDL_Quit();
        return 0;
    }
    // The flags are read back from the window, so this covers both recording and
    // TALVEX_WINDOW_HIDDEN. The console stays open when no window would be visible in its place.
    bool hidden = (SDL_GetWindowFlags(p.window) & SDL_WINDOW_HIDDEN) != 0;
    if (!hidden) minimise_console();
    if (!recording.on) SDL_SetWindowPosition(p.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (option_on("TALVEX_WINDOW_START_MINIMIZED")) SDL_MinimizeWindow(p.window);

    // A null name leaves the choice of render driver to SDL.
    p.renderer = SDL_CreateRenderer(p.window, nullptr);
    if (p.renderer == nullptr) {
        SDL_Log("SDL_CreateRenderer failed: %s", SDL_GetError());
        destroy_window_and_quit();
        return 0;
    }
    finish_presentation(width, height);
    if (render_test_enabled()) {
        if (!render_startup_test(p.renderer, width, height)) {
            render_test_print_banner();
            destroy_window_and_quit();
            // finish_presentation started the renderer lifecycle, so this failure path has to stop
            // it; the earlier ones come before that start.
            renderer_lifecycle_stop();
            return 0;
        }
        // Clears what the test drew from the render target, leaving it opaque black.
        SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
        SDL_RenderClear(p.renderer);
    }
    // The watcher starts last, after the final step that can fail, so no failure path above has to
    // stop it.
    gfx_start_asset_watcher();
    return 1;
}

// The watcher stops before the sprites' resources go away, and resources are released while the
// renderer that owns their textures still exists. State that reset_presentation does not cover is
// cleared by hand afterwards.
void gfx_shutdown(void) {
    gfx_stop_asset_watcher();
    gfx_release_all_resources();
    destroy_window_and_quit();
    PresentationState &p = presentation();
    renderer_lifecycle_stop();
    p.available_width = p.available_height = 0;
    input_state().minimized = false;
    renderer_forget_frames();
    perf_overlay_reset();
    SDL_Log("Talvex graphics shutdown");
}

bool gfx_is_running(void) {
    // The window pointer is the only running flag, so this is already true during the later steps
    // of gfx_init.
    return presentation().window != nullptr;
}
