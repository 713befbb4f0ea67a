// Keeping the display metrics current from the window and renderer.
#pragma once

#include "runtime/gfx/display_math.h"

// Re-reads the window and output sizes, the safe area and the display's
// usable size; advances the display and density generations on a change and
// marks sprites and fonts for re-baking when their ratios move.
void display_metrics_update(void);

// Re-reads only the safe area (and the pointer-normalisation rectangle).
void display_safe_area_refresh(void);

// The safe area in window units.
FloatRect window_safe_area(void);

// Width and height of the usable area of the window's display.
void display_available_size(int32_t native_width, int32_t native_height, int32_t *width, int32_t *height);
