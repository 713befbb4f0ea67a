// Edge-replicated upload blocks.
#include "runtime/gfx/atlas_border.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void atlas_fill_block_part(const uint8_t *pixels, int32_t w, int32_t h, BlockPart part, uint8_t *out) {
    for (int32_t i = 0; i < part.height; i++) {
        // Row i of the part is block row part.y + i, and the image starts at block row 1, hence
        // the - 1. The clamp does the vertical repeat: with h = 4, block rows 0 and 1 both read
        // image row 0, and rows 4 and up read image row 3.
        const uint8_t *source_row = pixels + static_cast<size_t>(std::clamp(part.y + i - 1, 0, h - 1)) * w * 4;
        uint8_t *row = out + static_cast<size_t>(i) * part.width * 4;
        int32_t j = 0;
        for (; j < part.width && part.x + j < 1; j++) memcpy(row + static_cast<size_t>(j) * 4, source_row, 4);
        // The image covers block columns 1 to w, so this counts the image columns still to come in
        // this part. It is 0 for a part that starts right of the image: with w = 10 and part.x =
        // 11 every pixel comes from the last column.
        int32_t inside = std::clamp(w + 1 - (part.x + j), 0, part.width - j);
        if (inside > 0) {
            memcpy(row + static_cast<size_t>(j) * 4, source_row + static_cast<size_t>(part.x + j - 1) * 4,
                   static_cast<size_t>(inside) * 4);
        }
        for (j += inside; j < part.width; j++) {
            memcpy(row + static_cast<size_t>(j) * 4, source_row + static_cast<size_t>(w - 1) * 4, 4);
        }
    }
}

void atlas_fill_bordered_block(const uint8_t *pixels, int32_t w, int32_t h, int32_t block_width, int32_t block_height,
                               uint8_t *block) {
    atlas_fill_block_part(pixels, w, h, {0, 0, block_width, block_height}, block);
}

int32_t atlas_border_parts(int32_t w, int32_t h, int32_t block_width, int32_t block_height, BlockPart *parts) {
    // The four parts do not overlap, as the corners belong to the full-height columns. A 10 x 4
    // image in a 12 x 6 block gives 6 + 6 + 10 + 10 = 32 pixels, the 72 of the block less the 40
    // of the image.
    const BlockPart all[4] = {
        {0, 0, 1, block_height},
        {w + 1, 0, block_width - w - 1, block_height},
        {1, 0, w, 1},
        {1, h + 1, w, block_height - h - 1},
    };
    int32_t count = 0;
    for (const BlockPart &part : all) {
        if (part.width > 0 && part.height > 0) parts[count++] = part;
    }
    return count;
}
