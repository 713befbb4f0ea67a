// PNG (and any other raster SDL_image reads) decoded and fitted into a
// required pixel size by nearest neighbour, centred with transparent bands.
#pragma once

#include <cstdint>

#include "runtime/gfx/sprite_source.h"

// Decodes `path` into a new buffer of width x height premultiplied RGBA
// pixels (the caller frees it with SDL_free()). 1 with the pixels and the source
// facts; 0 with a line on standard error.
int32_t bake_raster_to_rgba_sized(const char *path, int32_t width, int32_t height, uint8_t **pixels,
                                  SpriteSourceFacts *facts);
