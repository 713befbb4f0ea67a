// The SVG engine behind the bake: librsvg drawing through cairo.
//
// librsvg needs no engine start or end. It draws into a cairo image surface,
// which holds premultiplied native-endian ARGB words and is at most 32,767
// pixels a side, so a larger buffer is drawn in tiles sharing its rows.
// Cairo's pixels are then turned into straight RGBA bytes in place.
#include "runtime/gfx/svg_rasterizer.h"

#include <SDL3/SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "runtime/gfx/image_fit.h"
#include "runtime/gfx/pixel_alpha.h"

namespace {

constexpr int32_t kCairoMaxSide = 32767;

std::mutex g_svg_mutex;

// Lets a unique_ptr drop the GObject reference on every return path.
struct HandleRelease {
    void operator()(RsvgHandle *handle) const { g_object_unref(handle); }
};

// Null means failure; the error's text is discarded.
RsvgHandle *load_handle(const char *path) {
    GError *error = nullptr;
    RsvgHandle *handle = rsvg_handle_new_from_file(path, &error);
    if (error != nullptr) g_error_free(error);
    return handle;
}

// The pixel size is missing for documents sized in percentages, for example; the view box then
// stands in. The outputs are written only on success.
bool document_size(RsvgHandle *handle, double *width, double *height) {
    double w = 0;
    double h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean has_viewbox = FALSE;
        RsvgRectangle viewbox = {};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
        if (!has_viewbox) return false;
        w = viewbox.width;
        h = viewbox.height;
    }
    // The fit works from the ratio of these sizes, so zero, negative, infinite and NaN values are
    // refused here.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

// Draws the document into the tile of `buffer` at (tile_x, tile_y).
bool render_tile(RsvgHandle *handle, uint8_t *buffer, int32_t stride, int32_t tile_x, int32_t tile_y,
                 int32_t tile_width, int32_t tile_height, const RsvgRectangle &viewport) {
    // The tile starts tile_y full rows down and tile_x four-byte pixels in. Widening to size_t
    // first keeps the offset from overflowing 32 bits, and passing the whole buffer's stride makes
    // each tile row step over its neighbours' pixels.
    uint8_t *origin = buffer + static_cast<size_t>(tile_y) * stride + static_cast<size_t>(tile_x) * 4;
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_ARGB32, tile_width, tile_height, stride);
    cairo_t *cr = cairo_create(surface);
    // Shifting by the tile's position lets each tile use the same viewport, so the document
    // continues unbroken across tile edges.
    cairo_translate(cr, -tile_x, -tile_y);
    GError *error = nullptr;
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    // The flush completes any pending drawing into the buffer. The surface's status has to be read
    // before the surface is destroyed.
    cairo_surface_flush(surface);
    drawn = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn;
}

bool render_tiles(RsvgHandle *handle, uint8_t *buffer, int32_t width, int32_t height, const RsvgRectangle &viewport) {
    int32_t stride = width * 4;
    // Cairo may demand a wider row than four bytes a pixel; rows here are packed, so such a demand
    // is a failure.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, std::min(width, kCairoMaxSide)) > stride) return false;
    // A buffer 40,000 pixels wide gives two columns, 32,767 and 7,233 wide. One failed tile
    // abandons the whole drawing.
    for (int32_t y = 0; y < height; y += kCairoMaxSide) {
        for (int32_t x = 0; x < width; x += kCairoMaxSide) {
            int32_t tile_width = std::min(kCairoMaxSide, width - x);
            int32_t tile_height = std::min(kCairoMaxSide, height - y);
            if (!render_tile(handle, buffer, stride, x, y, tile_width, tile_height, viewport)) return false;
        }
    }
    return true;
}

// Native-endian 0xAARRGGBB words to bytes R, G, B, A, still premultiplied.
void cairo_to_rgba(uint8_t *pixels, size_t count) {
    for (size_t i = 0; i < count; i++) {
        uint32_t word;
        // The word is copied out before its own four bytes are overwritten. 0x80402010 becomes the
        // bytes 40 20 10 80 in hexadecimal, on either byte order.
        memcpy(&word, pixels + i * 4, 4);
        uint8_t *p = pixels + i * 4;
        p[0] = static_cast<uint8_t>(word >> 16);
        p[1] = static_cast<uint8_t>(word >> 8);
        p[2] = static_cast<uint8_t>(word);
        p[3] = static_cast<uint8_t>(word >> 24);
    }
}

// The document fitted into width x height, centred at fractional offsets.
RsvgRectangle fitted_viewport(double document_width, double document_height, int32_t width, int32_t height) {
    ImageFit fit = fit_image(static_cast<float>(document_width), static_cast<float>(document_height), width, height);
    // An odd remainder keeps its half pixel: a drawn height of 51 in 100 gives an offset of 24.5.
    float ox = static_cast<float>(width - fit.drawn_width) * 0.5f;
    float oy = static_cast<float>(height - fit.drawn_height) * 0.5f;
    return {ox, oy, static_cast<double>(fit.drawn_width), static_cast<double>(fit.drawn_height)};
}

}  // namespace

int32_t svg_document_size(const char *path, double *width, double *height) {
    if (path == nullptr || width == nullptr || height == nullptr) return 0;
    std::lock_guard<std::mutex> lock(g_svg_mutex);
    // Declared after the lock, so the handle is released while the lock is still held.
    std::unique_ptr<RsvgHandle, HandleRelease> handle(load_handle(path));
    return handle != nullptr && document_size(handle.get(), width, height) ? 1 : 0;
}

int32_t svg_rasterize_file(const char *path, int32_t width, int32_t height, uint8_t **pixels) {
    if (path == nullptr || width <= 0 || height <= 0 || pixels == nullptr) return 0;
    std::lock_guard<std::mutex> lock(g_svg_mutex);
    std::unique_ptr<RsvgHandle, HandleRelease> handle(load_handle(path));
    double document_width = 0;
    double document_height = 0;
    if (handle == nullptr || !document_size(handle.get(), &document_width, &document_height)) return 0;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Zeroed memory is transparent, which is what the margins around the fitted document keep. It
    // comes from SDL's allocator because the caller frees it with SDL_free().
    uint8_t *buffer = static_cast<uint8_t *>(SDL_calloc(count, 4));
    if (buffer == nullptr) return 0;
    RsvgRectangle viewport = fitted_viewport(document_width, document_height, width, height);
    if (!render_tiles(handle.get(), buffer, width, height, viewport)) {
        SDL_free(buffer);
        return 0;
    }
    // The byte order is changed first, because the unpremultiply step works on RGBA bytes.
    // `pixels` is set only after both steps, so a failed call leaves it untouched.
    cairo_to_rgba(buffer, count);
    gfx_unpremultiply_rgba(buffer, width, height);
    *pixels = buffer;
    return 1;
}
