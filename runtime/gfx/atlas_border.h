// The block uploaded for one image: the image with its edge pixels repeated
// outward, so linear filtering at the image's border never picks up a
// neighbour's pixels.
#pragma once

#include <cstdint>

// A rectangle of the block, in block pixels.
struct BlockPart {
    int32_t x, y, width, height;
};

// Fills `out` (part.width x part.height RGBA pixels) with that part of the
// block that holds the w x h image at (1, 1) and its edges repeated to the
// block's edges: block pixel (x, y) is image pixel (clamp(x - 1), clamp(y - 1)).
void atlas_fill_block_part(const uint8_t *pixels, int32_t w, int32_t h, BlockPart part, uint8_t *out);

// The whole block_width x block_height block. Needs block_width >= w + 2 and
// block_height >= h + 2.
void atlas_fill_bordered_block(const uint8_t *pixels, int32_t w, int32_t h, int32_t block_width, int32_t block_height,
                               uint8_t *block);

// The parts of a block around the image, which sits at (1, 1): the column on
// its left and the columns on its right (full height), and the rows above
// and below it (image width). Parts with no area are left out; `parts` holds
// 4 and the count is returned.
int32_t atlas_border_parts(int32_t w, int32_t h, int32_t block_width, int32_t block_height, BlockPart *parts);
