// Sprites and rectangles that share an atlas page, drawn as indexed
// triangle lists: one geometry call per page and per 2,048 quads.
#pragma once

#include <cstdint>

inline constexpr int32_t kQuadBatchCapacity = 2048;

// Draws the run of sprite-run and rect order entries starting at position
// `k`; returns the position of the first entry it did not take.
int32_t gfx_draw_quad_batch(const int32_t *words, const float *floats, int32_t k, int32_t order_count,
                            int32_t rect_count, int32_t run_count);

// How many geometry calls the batches made since the count was last taken
// (benchmarks and tests).
int32_t quad_batch_take_call_count(void);
