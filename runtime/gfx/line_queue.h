// Lines waiting to be drawn: consecutive lines are drawn in one run with the
// blend mode set once.
#pragma once

#include <SDL3/SDL.h>

inline constexpr int kLineQueueCapacity = 10000;

// Queues a line {x1, y1, x2, y2, r, g, b, a}; one beyond the capacity is dropped.
void line_queue_add(const float line[8]);
int line_queue_size(void);
