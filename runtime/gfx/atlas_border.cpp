// Edge-replicated upload blocks.
#include "runtime/gfx/atlas_border.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void atlas_fill_bordered_block(const uint8_t *pixels, int32_t w, int32_t h, int32_t block_width, int32_t block_height,
                               uint8_t *block) {
    for (int32_t i = 0; i < block_height; i++) {
        const uint8_t *source_row = pixels + static_cast<size_t>(std::clamp(i - 1, 0, h - 1)) * w * 4;
        uint8_t *row = block + static_cast<size_t>(i) * block_width * 4;
        memcpy(row, source_row, 4);  // left border
        memcpy(row + 4, source_row, static_cast<size_t>(w) * 4);
        for (int32_t j = w + 1; j < block_width; j++)
            memcpy(row + static_cast<size_t>(j) * 4, source_row + (w - 1) * 4, 4);
    }
}
