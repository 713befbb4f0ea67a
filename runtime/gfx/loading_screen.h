// The loading screen: TALVEX over LOADING in block letters, shown at
// start-up and after the renderer lost its resources.
#pragma once

#include <cstdint>

inline constexpr int32_t kLoadingColumns = 41;
inline constexpr int32_t kLoadingRows = 15;

// Row `row` of the bitmap: 41 characters, '1' for a filled square.
const char *loading_screen_row(int32_t row);

// The square size and top-left of the bitmap for a logical size.
void loading_screen_layout(int32_t logical_width, int32_t logical_height, int32_t *cell, int32_t *x0, int32_t *y0);

void loading_screen_present(void);
