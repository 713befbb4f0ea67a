// What a bake learned about its source image.
#pragma once

#include <cstdint>

struct SpriteSourceFacts {
    int32_t width, height;      // pixel size of a decoded raster; 0 x 0 for SVG
    int32_t under_provisioned;  // 1 when the raster was enlarged to the required size
    uint64_t decoded_bytes;     // width x height x 4; 0 for SVG
};
