// The screenshot request and the capture of the render target.
#include "runtime/gfx/screenshot.h"

#include <SDL3/SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/asset_paths.h"
#include "runtime/asset_root.h"
#include "runtime/gfx/graphics_options.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/input.h"

namespace {

struct ScreenshotState {
    char *path;  // owned copy; null when no screenshot is wanted
    bool exit_after;
    int32_t target_frame;
    bool done;
    bool failed_exit;
};

ScreenshotState g_shot = {nullptr, false, 1, false, false};

bool env_set(const char *value) {
    return value != nullptr && value[0] != '\0';
}

// The file path a capture writes: absolute paths as they are, others under
// the asset root. False when either form would pass 1,023 characters.
bool resolve_capture_path(const char *path, char out[kScreenshotPathMaxChars + 1]) {
    if (strlen(path) > kScreenshotPathMaxChars) return false;
    if (!asset_path_is_absolute(path)) return asset_resolve_path(path, out, kScreenshotPathMaxChars + 1) == 1;
    memcpy(out, path, strlen(path) + 1);
    return true;
}

// SDL reads back only the letterboxed area while a logical presentation is
// set; a capture is the whole target, so the presentation is off meanwhile
// and then put back as it was.
SDL_Surface *read_whole_target(SDL_Renderer *renderer) {
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode);
    // Commands already queued must run under the presentation they were drawn with.
    SDL_FlushRenderer(renderer);
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    SDL_Surface *read = SDL_RenderReadPixels(renderer, nullptr);
    SDL_SetRenderLogicalPresentation(renderer, w, h, mode);
    if (read == nullptr) return nullptr;
    // BGRA32 is the byte order blue, green, red, alpha on every machine. A
    // read-back that already holds blue, green, red bytes is made opaque in
    // place rather than converted into a copy.
    if (read->format == SDL_PIXELFORMAT_BGRA32) return read;
    if (read->format == SDL_PIXELFORMAT_BGRX32 && SDL_LockSurface(read)) {
        uint8_t *rows = static_cast<uint8_t *>(read->pixels);
        for (int y = 0; y < read->h; ++y) {
            uint8_t *row = rows + static_cast<size_t>(read->pitch) * y;
            for (int x = 0; x < read->w; ++x) row[x * 4 + 3] = 255;
        }
        SDL_UnlockSurface(read);
        return read;
    }
    SDL_Surface *converted = SDL_ConvertSurface(read, SDL_PIXELFORMAT_BGRA32);
    SDL_DestroySurface(read);
    return converted;
}

bool matches_recording_size(const SDL_Surface *surface) {
    const RecordingPresentation &recording = presentation().recording;
    if (!recording.on || (surface->w == recording.width && surface->h == recording.height)) return true;
    SDL_Log("recording readback dimensions mismatch: got=%dx%d expected=%dx%d", surface->w, surface->h, recording.width,
            recording.height);
    return false;
}

// The surface's rows without padding, written as PNG or BMP. Rows that
// carry no padding are written straight from the surface.
int32_t write_surface(const SDL_Surface *surface, const char *path, bool png) {
    if (surface->w <= 0 || surface->h <= 0 || surface->pixels == nullptr) return 0;
    size_t row_bytes = 4 * static_cast<size_t>(surface->w);
    const uint8_t *source = static_cast<const uint8_t *>(surface->pixels);
    uint8_t *copy = nullptr;
    if (static_cast<size_t>(surface->pitch) != row_bytes) {
        copy = static_cast<uint8_t *>(malloc(row_bytes * static_cast<size_t>(surface->h)));
        if (copy == nullptr) return 0;
        for (int y = 0; y < surface->h; ++y) {
            memcpy(copy + row_bytes * static_cast<size_t>(y), source + static_cast<size_t>(surface->pitch) * y,
                   row_bytes);
        }
    }
    const uint8_t *pixels = copy != nullptr ? copy : source;
    int32_t written = png ? write_png_rgba(path, surface->w, surface->h, pixels)
                          : write_bmp_bgra(path, surface->w, surface->h, pixels);
    free(copy);
    return written;
}

void log_parity_capture(void) {
    const char *stage = SDL_getenv("TALVEX_PARITY_CAPTURE_STAGE");
    if (!env_set(stage)) return;
    const PresentationState &p = presentation();
    SDL_Log(
        "Talvex parity capture: stage=%s path=%s frame=%d backend=%s surface_generation=%u "
        "renderer_generation=%u",
        stage, g_shot.path, g_shot.target_frame, "sdl", p.surface_generation, p.renderer_generation);
}

}  // namespace

void screenshot_read_settings(void) {
    SDL_free(g_shot.path);
    g_shot = {nullptr, false, 1, false, false};
    const char *path = SDL_getenv("TALVEX_SCREENSHOT_ONCE");
    if (!env_set(path)) return;
    g_shot.path = SDL_strdup(path);
    const char *exit_after = SDL_getenv("TALVEX_EXIT_AFTER_SCREENSHOT");
    g_shot.exit_after = exit_after != nullptr && exit_after[0] == '1';
    g_shot.target_frame = screenshot_parse_target_frame(SDL_getenv("TALVEX_SCREENSHOT_FRAME"));
}

void screenshot_step(void) {
    if (g_shot.done || g_shot.path == nullptr) return;
    if (presentation().presented_frames + 1 != static_cast<uint64_t>(g_shot.target_frame)) return;
    g_shot.done = true;  // tried once, whatever the outcome
    bool captured = gfx_capture_window(g_shot.path, screenshot_path_wants_png(g_shot.path)) == 1;
    if (captured) {
        log_parity_capture();
    } else {
        SDL_Log("failed to capture screenshot: %s", g_shot.path);
    }
    if (g_shot.exit_after) {
        g_shot.failed_exit = !captured;
        input_set_quit_flag();
    }
}

bool screenshot_failed_exit(void) {
    return g_shot.failed_exit;
}

ScreenshotSettings screenshot_settings(void) {
    return {g_shot.path, g_shot.exit_after, g_shot.target_frame, g_shot.done};
}

bool screenshot_path_wants_png(const char *path) {
    size_t length = path == nullptr ? 0 : strlen(path);
    return length >= 4 && SDL_strcasecmp(path + length - 4, ".png") == 0;
}

int32_t screenshot_parse_target_frame(const char *text) {
    int64_t value = positive_integer(text);
    return value > 0 ? static_cast<int32_t>(value) : 1;
}

int32_t gfx_capture_window(const char *path, int32_t png_wanted) {
    const PresentationState &p = presentation();
    if (path == nullptr || path[0] == '\0' || p.window == nullptr) return 0;
    if (p.drawable_width <= 0 || p.drawable_height <= 0) return 0;
    char resolved[kScreenshotPathMaxChars + 1];
    if (!resolve_capture_path(path, resolved) || p.renderer == nullptr) return 0;
    SDL_Surface *surface = read_whole_target(p.renderer);
    if (surface == nullptr) return 0;
    int32_t written = matches_recording_size(surface) ? write_surface(surface, resolved, png_wanted != 0) : 0;
    SDL_DestroySurface(surface);
    return written;
}
