// The renderer's lifecycle through background, foreground and resets, and
// the restore of every sprite, font and cached text afterwards.
#pragma once

#include <cstdint>

void renderer_enter_background(void);
void renderer_enter_foreground(void);
// A targets reset (device = false) or a device reset (device = true).
void renderer_reset(bool device);

// Drops every device resource; drawing stops until the restore.
void renderer_invalidate(void);

// Runs at every frame begin: 1 when the renderer is ready to draw.
int32_t renderer_restore(void);

// Graphics start-up finished its renderer: ready, generations 1.
void renderer_lifecycle_start(void);
// Graphics shut down: not started, generations 0.
void renderer_lifecycle_stop(void);
