// Fuzzes the check of a font file's table directory and `hhea` metrics that
// runs before stb_truetype opens a font.
//
// Properties checked on every input:
//   - nothing is read outside the input (AddressSanitizer);
//   - an accepted file names a directory inside it and an ascent above its
//     descent, all within the signed 16-bit range;
//   - bytes appended to an accepted file change nothing: every table still
//     lies inside it and the same metrics are read.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/gfx/font_file.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool in_s16(int32_t value) {
    return value >= -32768 && value <= 32767;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // An exact-size copy, so a read one past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    FontFileInfo info = {};
    if (!font_file_inspect(bytes.data(), bytes.size(), &info)) return 0;
    check(info.font_offset >= 0 && static_cast<size_t>(info.font_offset) + 12 <= size);
    check(in_s16(info.ascent) && in_s16(info.descent) && in_s16(info.line_gap));
    check(info.ascent > info.descent);

    bytes.resize(size + 64, 0xA5);
    FontFileInfo longer = {};
    check(font_file_inspect(bytes.data(), bytes.size(), &longer));
    check(longer.font_offset == info.font_offset && longer.ascent == info.ascent && longer.descent == info.descent &&
          longer.line_gap == info.line_gap);
    return 0;
}
