// The presentation state: the window and renderer, the display metrics and
// their generations, the renderer lifecycle and the recording presentation.
// One instance, game thread only.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

#include "runtime/gfx/display_math.h"

// Renderer lifecycle states.
enum : int32_t {
    RENDERER_NOT_STARTED = 0,
    RENDERER_READY = 1,
    RENDERER_IN_BACKGROUND = 2,
    RENDERER_RESTORE_NEEDED = 3,
    RENDERER_RESTORING = 4,
    RENDERER_RESTORE_FAILED = 5,
};

// Why the lifecycle last changed; printed as its word.
enum : int32_t {
    RENDERER_REASON_NONE = 0,
    RENDERER_REASON_TARGETS_RESET = 2,
    RENDERER_REASON_DEVICE_RESET = 3,
    RENDERER_REASON_BACKGROUND = 4,
    RENDERER_REASON_FOREGROUND = 5,
};

const char *renderer_reason_word(int32_t reason);

struct RecordingPresentation {
    bool on;
    int32_t width, height;
    uint32_t fps;
};

struct PresentationState {
    SDL_Window *window;
    SDL_Renderer *renderer;

    int32_t logical_width, logical_height;
    int32_t native_width, native_height;
    int32_t drawable_width, drawable_height;
    PresentationMetrics metrics;
    int32_t available_width, available_height;

    int32_t display_generation;  // survive graphics restarts
    int32_t density_generation;
    Ratio display_density;       // 0/0 after start-up until the first update
    float raster_scale_of_record;
    Ratio sprite_raster_ratio;
    Ratio font_raster_ratio;
    bool resized;
    int32_t pointer_rect_x, pointer_rect_y, pointer_rect_w, pointer_rect_h;

    RecordingPresentation recording;
    uint64_t presented_frames;

    int32_t lifecycle;
    int32_t saved_lifecycle;
    int32_t reason;
    uint32_t surface_generation;
    uint32_t renderer_generation;
    bool renderer_usable;
};

PresentationState &presentation(void);
