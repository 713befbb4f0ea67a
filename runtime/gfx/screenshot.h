// Screenshots: the render target of one chosen presented frame captured into
// a PNG or BMP file, for automated runs.
//
// TALVEX_SCREENSHOT_ONCE names the file (a relative path lands under the
// asset root), TALVEX_SCREENSHOT_FRAME the presented frame to capture (the
// first is 1) and TALVEX_EXIT_AFTER_SCREENSHOT=1 ends the run after it. A
// capture happens at most once between graphics start-up and shut-down.
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest screenshot path, before and after resolution. A longer one fails
// the capture: it is never cut short into another file's name.
inline constexpr size_t kScreenshotPathMaxChars = 1023;

// The request as read at graphics start-up.
struct ScreenshotSettings {
    const char *path;  // null when no screenshot is wanted
    bool exit_after;
    int32_t target_frame;  // 1-based presented-frame number
    bool done;
};

// Graphics start-up: reads the three variables and clears the done and
// failed-exit flags.
void screenshot_read_settings(void);

// The present step, before the present call: captures when the frame about
// to be presented is the target frame. Logs "failed to capture screenshot:
// <path>" on failure, the parity-capture line on success when
// TALVEX_PARITY_CAPTURE_STAGE is set; with exit-after-screenshot it sets the
// quit flag either way.
void screenshot_step(void);

// True when an exit-after-screenshot capture failed: the run still stops,
// and its exit value must say it failed.
bool screenshot_failed_exit(void);

ScreenshotSettings screenshot_settings(void);

// True when the path ends in ".png" (any case); every other path is BMP.
bool screenshot_path_wants_png(const char *path);

// The screenshot frame setting: a whole base-10 number above 0, else 1.
int32_t screenshot_parse_target_frame(const char *text);

// Captures the whole render target, letterbox bars included, into `path`
// (PNG when `png_wanted` is non-zero, else BMP). A relative path is resolved
// under the asset root. With the recording presentation on, the capture must
// be the recording size. 1 on success, 0 on failure.
int32_t gfx_capture_window(const char *path, int32_t png_wanted);
