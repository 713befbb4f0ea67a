/*
 * Turns environment variables into switches and positive numbers, and combines four of them into
 * the recording settings.
 */
#include "runtime/gfx/graphics_options.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

bool option_on(const char *name) {
    const char *value = SDL_getenv(name);
    return value != nullptr && strcmp(value, "0") != 0;
}

// An unset variable is neither on nor off, so callers can tell a default from an explicit "0".
bool option_off(const char *name) {
    const char *value = SDL_getenv(name);
    return value != nullptr && strcmp(value, "0") == 0;
}

int64_t positive_integer(const char *text) {
    // strtoll would accept leading spaces and a sign; requiring a digit first rules both out.
    if (text == nullptr || text[0] < '0' || text[0] > '9') return 0;
    errno = 0;
    char *end = nullptr;
    long long value = strtoll(text, &end, 10);
    // This rejects overflow, trailing text such as "60fps", zero, and values too large for the
    // callers' 32-bit casts.
    if (errno != 0 || *end != '\0' || value <= 0 || value > INT32_MAX) return 0;
    return value;
}

RecordingPresentation read_recording_presentation(void) {
    RecordingPresentation recording = {};
    if (!option_on("TALVEX_RECORDING_PRESENTATION")) return recording;
    int64_t width = positive_integer(SDL_getenv("TALVEX_RECORDING_WIDTH"));
    int64_t height = positive_integer(SDL_getenv("TALVEX_RECORDING_HEIGHT"));
    int64_t fps = positive_integer(SDL_getenv("TALVEX_RECORDING_FPS"));
    if (width == 0 || height == 0 || fps == 0) return recording;
    return {true, static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<uint32_t>(fps)};
}
