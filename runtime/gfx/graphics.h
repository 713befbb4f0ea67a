// Graphics start-up, shut-down and the per-frame entry that takes the
// guest's draw-command buffers.
#pragma once

#include <SDL3/SDL_log.h>

#include <cstdint>

// Starts graphics with the logical size and window title. 1 started, 0 failed
// (with its log line). On a running system it only re-presents.
int32_t gfx_init(int32_t logical_width, int32_t logical_height, const char *title);

// Releases everything gfx_init made; safe after a half-finished start-up.
void gfx_shutdown(void);

// True between a successful gfx_init and gfx_shutdown.
bool gfx_is_running(void);

// Validates and draws one frame of draw commands, then presents it. The
// frame loop calls it only after a render entry that returned 0.
void gfx_render_frame(int32_t *words, const float *floats, const uint8_t *bytes);

// The size of new sprite atlas pages: 1 accepted, 0 refused (a power of two
// from 256 to 4096 while no page exists).
int32_t gfx_set_atlas_page_size(int32_t size);

// SDL's log output while graphics run: the message and a newline on
// standard error, flushed.
void sdl_log_output(void *userdata, int category, SDL_LogPriority priority, const char *message);
