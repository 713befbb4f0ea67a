// The performance overlay: a five-line panel of frame timings and draw
// counts drawn over the frame just before it is presented, switched with F3.
//
// While the overlay is on, every present takes one sample (guest tick and
// render durations, host render time, present wait, the last frame's draw
// counts) into a ring of 1,200 entries; the newest sample is the "current"
// one the panel shows, and the ring gives the worst frame work of the last
// five seconds. While it is off, each hook costs one flag test.
//
// Game thread only. The current sample is read and written under a
// spinlock, and the on flag has an atomic mirror the timing hooks test.
#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>

// "No value" in a sample field.
inline constexpr uint32_t kPerfNoValue = 0xFFFFFFFFu;
inline constexpr size_t kPerfRingSize = 1200;
inline constexpr size_t kPerfLineCount = 5;
inline constexpr size_t kPerfLineBytes = 220;  // at most 219 characters
// The frame work that still counts as within one 60 Hz frame, µs.
inline constexpr uint32_t kPerfFrameBudgetUs = 16667;

// One sample, 96 bytes; every field is microseconds or a count, or
// kPerfNoValue.
struct PerfSample {
    uint32_t kind;  // 1
    uint32_t size;  // 96
    uint32_t tick;
    uint32_t guest_render;
    uint32_t host_render;  // render start to just before the present
    uint32_t reserved_a[3];
    uint32_t frame_work;    // tick + guest render + host render
    uint32_t present_wait;  // inside the present call
    uint32_t commands;      // lines + rects + sprites + texts
    uint32_t lines, rects, sprites, texts;
    uint32_t reserved_b[5];
    char backend[16];
};
static_assert(sizeof(PerfSample) == 96, "the sample record is 96 bytes");

// The panel's text and colour for one sample.
struct PerfPanel {
    char lines[kPerfLineCount][kPerfLineBytes];  // empty lines are not drawn
    SDL_Color colour;
};

// Whether the overlay is on (F3 toggles it).
bool perf_overlay_enabled(void);

// The tick and render durations of the frame just run, in microseconds;
// the frame loop stores them only while the overlay is on.
void perf_overlay_record_durations(uint64_t tick_us, uint64_t render_us);

// F3: flips the overlay, empties the ring, forgets the render start and
// blanks the current sample; logs "performance HUD on|off (F3 toggles)".
void perf_overlay_toggle(void);

// Takes the render start time; gfx_render_frame calls it as it begins.
void perf_overlay_mark_render_start(void);

// Forgets the render start time (a frame that is not presented).
void perf_overlay_drop_render_start(void);

// The line, rectangle, sprite instance and text counts of the last drawn
// frame.
void perf_overlay_set_counts(uint32_t lines, uint32_t rects, uint32_t sprites, uint32_t texts);

// The present call of the present step: SDL_RenderPresent, timed and
// sampled while the overlay is on. Returns the present's result.
bool perf_overlay_present(SDL_Renderer *renderer);

// Draws the panel over the frame when the overlay is on; the renderer calls
// it just before presenting a complete frame.
void perf_overlay_draw(SDL_Renderer *renderer, int32_t logical_width);

// Graphics shut-down: the overlay off, the ring emptied, the durations and
// counts forgotten.
void perf_overlay_reset(void);

// A copy of the current sample, taken under the spinlock.
PerfSample perf_overlay_current_sample(void);

// The largest frame work among the current sample and the ring's samples
// taken at most five seconds before `now` (a performance-counter value);
// kPerfNoValue when none has one.
uint32_t perf_overlay_worst_frame_work(const PerfSample &sample, uint64_t now);

// The panel's five lines and colour for a sample and its worst frame work.
void perf_overlay_compose(const PerfSample &sample, uint32_t worst_frame_work, PerfPanel &panel);

// The panel's width for a logical width: 750, or the logical width less 16
// when that is 760 or less; no panel when it is not above 0.
int32_t perf_overlay_panel_width(int32_t logical_width);
