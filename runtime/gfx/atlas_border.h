// The block uploaded for one image: the image with its edge pixels repeated
// outward, so linear filtering at the image's border never picks up a
// neighbour's pixels.
#pragma once

#include <cstdint>

// Fills `block` (block_width x block_height RGBA pixels) with the w x h image
// at (1, 1) and its edges repeated to the block's edges. Needs
// block_width >= w + 2 and block_height >= h + 2.
void atlas_fill_bordered_block(const uint8_t *pixels, int32_t w, int32_t h, int32_t block_width, int32_t block_height,
                               uint8_t *block);
