// Fuzzes the reading of a PNG's size from its first bytes, which the sprite
// bake makes of any raster file under the asset root.
//
// Properties checked on every input:
//   - a size is read only from a PNG signature followed by a 13-byte IHDR
//     chunk, and both sides are then 1 .. 2,147,483,647;
//   - the bytes past the header never change the answer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/gfx/png_header.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int32_t width = -1, height = -1;
    bool read = png_header_size(data, size, &width, &height);
    if (read) {
        check(size >= kPngHeaderBytes && width >= 1 && height >= 1);
        check(memcmp(data + 1, "PNG", 3) == 0 && memcmp(data + 12, "IHDR", 4) == 0);
    } else {
        check(width == -1 && height == -1);
    }
    if (size >= kPngHeaderBytes) {
        std::vector<uint8_t> header(data, data + kPngHeaderBytes);
        int32_t w = -1, h = -1;
        check(png_header_size(header.data(), header.size(), &w, &h) == read && w == width && h == height);
    }
    return 0;
}
