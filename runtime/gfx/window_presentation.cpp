/*
 * Switches the window between its windowed and maximised modes and drives each frame, working on
 * the one PresentationState that presentation() returns. A mode change adjusts the window and then
 * updates the display metrics; while recording is on, the window itself is left alone. A frame
 * runs present_frame_begin, the drawing with present_clear first, then present_frame. The begin
 * step records whether the renderer is usable, and present_frame reads that flag to present or to
 * drop the frame.
 */
#include "runtime/gfx/window_presentation.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_lifecycle.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/gfx/screenshot.h"
#include "runtime/gfx/window_fit.h"
#include "runtime/input.h"

namespace {

void set_letterbox(PresentationState &p) {
    SDL_SetRenderLogicalPresentation(p.renderer, p.logical_width, p.logical_height,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
}

// The headless drivers stand in a 1024 x 768 display that nobody sees: a
// window there cannot run off a screen, and keeps the asked size so that its
// captures are at the design size.
bool display_is_seen(void) {
    const char *driver = SDL_GetCurrentVideoDriver();
    // An unknown driver counts as a visible display.
    return driver == nullptr || (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0);
}

// The window's client area for a request, inside its display's usable
// bounds; false when the display or its bounds are unknown.
bool area_on_display(SDL_Window *window, int32_t width, int32_t height, WindowArea *area) {
    SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    SDL_Rect usable;
    if (!display_is_seen() || display == 0 || !SDL_GetDisplayUsableBounds(display, &usable) || usable.w <= 0 ||
        usable.h <= 0) {
        return false;
    }
    WindowBorders borders = {0, 0, 0, 0};
    if (!SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right)) {
        // Borders that cannot be read count as zero, so the fit then uses the full usable area.
        borders = {0, 0, 0, 0};
    }
    *area = fit_window(width, height, {usable.x, usable.y, usable.w, usable.h}, borders);
    return true;
}

// Sizes the window for the request: fitted and centred on a display whose
// usable bounds are known, else at the asked size where it stands.
void size_window(SDL_Window *window, int32_t width, int32_t height) {
    WindowArea area;
    if (area_on_display(window, width, height, &area)) {
        SDL_SetWindowSize(window, area.width, area.height);
        SDL_SetWindowPosition(window, area.x, area.y);
    } else {
        SDL_SetWindowSize(window, std::min(width, 65536), std::min(height, 65536));
    }
    // Window requests can take effect later on some platforms; waiting here lets the metrics
    // update that follows see the new size.
    SDL_SyncWindow(window);
}

}  // namespace

uint8_t colour_byte(float component) {
    float scaled = component * 255.0f;
    int64_t whole = 0;
    if (std::isnan(scaled)) {
        whole = 0;
    } else if (scaled >= 2147483647.0f) {
        // The float constant rounds to 2,147,483,648, so this test catches the first value an
        // int32_t cannot hold. Saturated values end as bytes 255 (high) and 0 (low).
        whole = INT32_MAX;
    } else if (scaled <= -2147483648.0f) {
        whole = INT32_MIN;
    } else {
        whole = static_cast<int64_t>(scaled);
    }
    // Out-of-range components wrap instead of clamping: 0.5 gives 127, but 1.5 gives 382 and so
    // 126.
    return static_cast<uint8_t>(whole & 0xFF);
}

void present_windowed(int32_t width, int32_t height) {
    PresentationState &p = presentation();
    if (p.window == nullptr || width <= 0 || height <= 0) return;
    // The logical size is stored before the window is touched, so it changes even when recording
    // or fullscreen keeps the window as it is.
    p.logical_width = width;
    p.logical_height = height;
    p.resized = true;
    if (p.recording.on) {
        if (p.renderer != nullptr) set_letterbox(p);
        display_metrics_update();
        return;
    }
    SDL_WindowFlags flags = SDL_GetWindowFlags(p.window);
    // Restoring and waiting come first so that the new size is applied to a normal window. The
    // flags are then read afresh below, and a fullscreen window is not resized.
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
        SDL_RestoreWindow(p.window);
        SDL_SyncWindow(p.window);
    }
    if (!(SDL_GetWindowFlags(p.window) & SDL_WINDOW_FULLSCREEN)) size_window(p.window, width, height);
    display_metrics_update();
    SDL_Log("Talvex window presentation: mode=windowed logical=%dx%d native=%dx%d drawable=%dx%d display_scale=%.3f "
            "display_generation=%d density_generation=%d",
            p.logical_width, p.logical_height, p.native_width, p.native_height, p.drawable_width,
            p.drawable_height, 1.0, p.display_generation, p.density_generation);
}

int32_t present_maximized(void) {
    PresentationState &p = presentation();
    if (p.window == nullptr) return 0;
    if (p.recording.on) {
        if (p.renderer != nullptr) set_letterbox(p);
        display_metrics_update();
        return 1;
    }
    // Fullscreen is left before maximising. If either request is refused, the function returns
    // before the metrics are updated.
    if (!SDL_SetWindowFullscreen(p.window, false) || !SDL_MaximizeWindow(p.window)) return 0;
    SDL_SyncWindow(p.window);
    display_metrics_update();
    SDL_DisplayID display = SDL_GetDisplayForWindow(p.window);
    SDL_Rect usable;
    // The bounds serve only the log line; without them the call still reports success.
    if (display != 0 && SDL_GetDisplayUsableBounds(display, &usable)) {
        int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowSize(p.window, &w, &h);
        SDL_GetWindowBordersSize(p.window, &top, &left, &bottom, &right);
        SDL_Log("Talvex window presentation: mode=%s logical=%dx%d native=%dx%d drawable=%dx%d bounds=%dx%d "
                "usable=%dx%d display_scale=%.3f display_generation=%d density_generation=%d",
                "maximized", p.logical_width, p.logical_height, w, h, p.drawable_width, p.drawable_height,
                w + left + right, h + top + bottom, usable.w, usable.h, 1.0, p.display_generation,
                p.density_generation);
    }
    return 1;
}

void present_frame_begin(void) {
    gfx_watch();
    runtime_pump_once();
    PresentationState &p = presentation();
    // Set afresh each frame, so a renderer marked unusable by a failed present gets another chance
    // here. The queues are reset next even if there is no renderer.
    p.renderer_usable = renderer_restore() == 1;
    renderer_reset_frame_queues();
    if (p.renderer == nullptr) return;
    // A null rectangle turns clipping off, so a clip left by the last frame cannot cut this one.
    SDL_SetRenderClipRect(p.renderer, nullptr);
    if (p.renderer_usable) {
        SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderClipRect(p.renderer, nullptr);
    }
}

void present_clear(float r, float g, float b, float a) {
    PresentationState &p = presentation();
    if (p.renderer == nullptr) return;
    // Without blending, the fill writes the clear colour and its alpha as given instead of mixing
    // them with the black below. The clear covers the whole target, bars included, while the fill
    // covers only the logical area. Blending is switched back on for the draws that follow.
    SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_SetRenderDrawColor(p.renderer, colour_byte(r), colour_byte(g), colour_byte(b), colour_byte(a));
    SDL_FRect all = {0, 0, static_cast<float>(p.logical_width), static_cast<float>(p.logical_height)};
    SDL_RenderFillRect(p.renderer, &all);
    SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_BLEND);
}

void present_frame(void) {
    PresentationState &p = presentation();
    if (p.renderer_usable && p.renderer != nullptr) {
        SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_BLEND);
        // Queued lines go on top of whatever the frame has drawn. The screenshot step has to
        // precede the present, after which SDL no longer guarantees the back buffer's contents.
        renderer_draw_queued_lines(p.renderer);
        screenshot_step();
        // The result becomes the usable flag, so after a failed present the renderer counts as
        // unusable until the next frame begin.
        p.renderer_usable = perf_overlay_present(p.renderer);
        p.presented_frames += 1;
    } else {
        perf_overlay_drop_render_start();
    }
    // Runs on both paths, so lines queued in a dropped frame do not pile up.
    renderer_clear_line_queue();
    runtime_clear_pump_mark();
}
