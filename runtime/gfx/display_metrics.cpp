/*
 * Reads window, output and display sizes from SDL, builds a fresh metrics record from them and
 * compares it with the one in the shared presentation state. display_metrics_update is the full
 * pass: sizes come first because the safe area and the record depend on them, then the
 * comparisons, and the new values are stored last. Changes are passed on through two generation
 * counters, the resized flag and the hooks that mark sprites and fonts. display_safe_area_refresh
 * is the lighter pass: it reuses the stored sizes and also sets the pointer rectangle.
 */
#include "runtime/gfx/display_metrics.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/resource_hooks.h"

namespace {

// The window's display, or the primary one when there is no window.
SDL_DisplayID current_display(void) {
    SDL_Window *window = presentation().window;
    SDL_DisplayID display = window != nullptr ? SDL_GetDisplayForWindow(window) : 0;
    return display != 0 ? display : SDL_GetPrimaryDisplay();
}

void read_drawable_size(int32_t window_width, int32_t window_height) {
    PresentationState &p = presentation();
    int w = window_width, h = window_height;
    if (p.renderer != nullptr) {
        if (!SDL_GetRenderOutputSize(p.renderer, &w, &h)) {
            // A failed call may have changed w and h, so both return to the window size.
            w = window_width;
            h = window_height;
        }
        // SDL does the letterboxing itself from here on, which is why drawing and clip coordinates
        // can stay in logical units.
        SDL_SetRenderLogicalPresentation(p.renderer, p.logical_width, p.logical_height,
                                         SDL_LOGICAL_PRESENTATION_LETTERBOX);
    }
    p.drawable_width = w < 1 ? p.logical_width : w;
    p.drawable_height = h < 1 ? p.logical_height : h;
}

void advance_generation(int32_t &generation) {
    // Wraps to 1 and skips 0, because display_metrics_update takes 0 to mean that no pass has run
    // yet and then counts the metrics as changed.
    generation = generation == INT32_MAX ? 1 : generation + 1;
}

}  // namespace

// Starts from the whole window, replaces that with SDL's safe area when it has a size, then cuts
// it to the part of the display that is usable.
FloatRect window_safe_area(void) {
    PresentationState &p = presentation();
    FloatRect area = {0, 0, static_cast<float>(p.native_width), static_cast<float>(p.native_height)};
    SDL_Rect safe;
    if (p.window != nullptr && SDL_GetWindowSafeArea(p.window, &safe) && safe.w >= 1 && safe.h >= 1) {
        area = {static_cast<float>(safe.x), static_cast<float>(safe.y), static_cast<float>(safe.w),
                static_cast<float>(safe.h)};
    }
    SDL_DisplayID display = p.window != nullptr ? SDL_GetDisplayForWindow(p.window) : 0;
    SDL_Rect usable;
    int wx = 0, wy = 0;
    if (display != 0 && SDL_GetDisplayUsableBounds(display, &usable) && SDL_GetWindowPosition(p.window, &wx, &wy)) {
        // Usable bounds are in desktop coordinates, so the window position is subtracted. A window
        // at y 10 on a display usable from y 30 gets y0 = 20.
        float x0 = std::max(area.x, static_cast<float>(usable.x - wx));
        float y0 = std::max(area.y, static_cast<float>(usable.y - wy));
        float x1 = std::min(area.x + area.w, static_cast<float>(usable.x + usable.w - wx));
        float y1 = std::min(area.y + area.h, static_cast<float>(usable.y + usable.h - wy));
        // If the two areas do not overlap, the earlier area stands, so the result is not an empty
        // rectangle made here.
        if (x0 < x1 && y0 < y1) area = {x0, y0, x1 - x0, y1 - y0};
    }
    return area;
}

void display_available_size(int32_t native_width, int32_t native_height, int32_t *width, int32_t *height) {
    int32_t found_width = 0, found_height = 0;
    // Displays are queried just when SDL's video subsystem is running; otherwise the native size,
    // at least 1, is the answer.
    SDL_DisplayID display = SDL_WasInit(SDL_INIT_VIDEO) ? current_display() : 0;
    if (display != 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable)) {
            found_width = usable.w;
            found_height = usable.h;
        } else if (const SDL_DisplayMode *mode = SDL_GetDesktopDisplayMode(display)) {
            found_width = mode->w;
            found_height = mode->h;
        }
    }
    *width = found_width > 0 ? found_width : std::max(1, native_width);
    *height = found_height > 0 ? found_height : std::max(1, native_height);
}

void display_metrics_update(void) {
    PresentationState &p = presentation();
    if (p.window == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(p.window, &w, &h);
    if (w > 0) p.native_width = w;
    if (h > 0) p.native_height = h;
    read_drawable_size(w, h);

    FloatRect safe = window_safe_area();
    int32_t available_width = 0, available_height = 0;
    display_available_size(p.native_width, p.native_height, &available_width, &available_height);
    PresentationMetrics m = presentation_metrics(p.logical_width, p.logical_height, p.native_width,
                                                 p.native_height, p.drawable_width, p.drawable_height, safe);
    // The new ratios and record are compared with the stored ones before anything is overwritten
    // at the end. Storing them sooner would make each comparison find no change.
    Ratio density = display_density_ratio(m);
    Ratio font = font_raster_ratio(m.logical_width, m.logical_height, static_cast<int32_t>(m.drawable_viewport.w),
                                   static_cast<int32_t>(m.drawable_viewport.h));
    Ratio sprite = sprite_raster_ratio(m);
    bool changed = metrics_differ(m, p.metrics) || available_width != p.available_width ||
                   available_height != p.available_height;

    // Remembers that the density change has already marked the sprites, so that a sprite ratio
    // moving in the same pass does not call the hook again.
    bool sprites_marked = false;
    // Density is held within 1 to 8, so growing from 9 to 10 pixels per unit does not advance this
    // generation, though the new drawable size still advances the display generation.
    if (p.density_generation == 0 || !(density == p.display_density)) {
        advance_generation(p.density_generation);
        p.display_density = density;
        p.raster_scale_of_record = m.raster_scale;
        gfx_mark_sprites_for_rebake();
        sprites_marked = true;
    }
    if (!(font == p.font_raster_ratio)) gfx_mark_fonts_for_rebuild();
    if (!(sprite == p.sprite_raster_ratio) && !sprites_marked) gfx_mark_sprites_for_rebake();
    if (p.display_generation == 0 || changed) {
        advance_generation(p.display_generation);
        p.resized = true;
    }
    p.available_width = available_width;
    p.available_height = available_height;
    p.metrics = m;
    p.font_raster_ratio = font;
    p.sprite_raster_ratio = sprite;
}

void display_safe_area_refresh(void) {
    PresentationState &p = presentation();
    if (p.window == nullptr) return;
    PresentationMetrics m = presentation_metrics(p.logical_width, p.logical_height, p.native_width,
                                                 p.native_height, p.drawable_width, p.drawable_height,
                                                 window_safe_area());
    const PresentationMetrics &old = p.metrics;
    // The available size, the ratios and the density generation are left alone here; a moved
    // viewport or safe area advances just the display generation.
    if (!(m.native_viewport == old.native_viewport) || !(m.drawable_viewport == old.drawable_viewport) ||
        !(m.safe == old.safe)) {
        advance_generation(p.display_generation);
        p.resized = true;
    }
    p.metrics = m;
    // Origin and size are rounded separately, down and up: x 10.6 with width 99.2 becomes 10 and
    // 100.
    p.pointer_rect_x = static_cast<int32_t>(std::floor(m.safe.x));
    p.pointer_rect_y = static_cast<int32_t>(std::floor(m.safe.y));
    p.pointer_rect_w = static_cast<int32_t>(std::ceil(m.safe.w));
    p.pointer_rect_h = static_cast<int32_t>(std::ceil(m.safe.h));
}
