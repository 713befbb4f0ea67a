// SVG files rasterised into a required pixel size, the document fitted with
// its aspect ratio kept and centred. One process-wide lock keeps
// rasterisations apart, whichever thread asks.
#pragma once

#include <cstdint>

// The document's own size: its intrinsic size in pixels, else its view box.
// 1 with a finite size above 0; 0 when the file cannot be loaded or has none.
int32_t svg_document_size(const char *path, double *width, double *height);

// Rasterises `path` into a new buffer of width x height straight-alpha RGBA
// pixels (the caller frees it with SDL_free()). 1/0.
int32_t svg_rasterize_file(const char *path, int32_t width, int32_t height, uint8_t **pixels);
