// Alpha conversions of RGBA pixel buffers.
#include "runtime/gfx/pixel_alpha.h"

#include <cstddef>

namespace {

// Calls `convert` with each pixel that is not opaque.
template <typename Convert>
void for_each_translucent(uint8_t *pixels, int32_t width, int32_t height, Convert convert) {
    if (width <= 0 || height <= 0) return;
    // Both sides are widened before multiplying so the pixel count is not computed in 32 bits.
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; i++) {
        uint8_t *p = pixels + i * 4;
        if (p[3] != 255) convert(p, p[3]);
    }
}

}  // namespace

void gfx_premultiply_rgba(uint8_t *pixels, int32_t width, int32_t height) {
    for_each_translucent(pixels, width, height, [](uint8_t *p, unsigned alpha) {
        // Adding 127 rounds to nearest: 200 at alpha 128 is 25727 / 255 = 100.
        for (int c = 0; c < 3; c++) p[c] = alpha == 0 ? 0 : static_cast<uint8_t>((p[c] * alpha + 127) / 255);
    });
}

void gfx_unpremultiply_rgba(uint8_t *pixels, int32_t width, int32_t height) {
    for_each_translucent(pixels, width, height, [](uint8_t *p, unsigned alpha) {
        for (int c = 0; c < 3; c++) {
            // Rounding loses detail: that 100 returns as 25564 / 128 = 199. Alpha 0 is handled
            // apart to avoid dividing by zero.
            unsigned value = alpha == 0 ? 0 : (p[c] * 255u + alpha / 2) / alpha;
            // A colour above its alpha exceeds the range: 200 at alpha 100 gives 510, held at 255.
            p[c] = static_cast<uint8_t>(value > 255 ? 255 : value);
        }
    });
}
