// The parts of a TrueType file the runtime reads itself before stb_truetype
// opens it: where the first font's table directory starts, that every table
// the directory lists lies inside the file, that the fixed headers
// stb_truetype reads when it opens a font are whole, and the vertical
// metrics of the `hhea` table. No SDL; stb_truetype does no range checking
// of its own, so a truncated or foreign file must stop here.
#pragma once

#include <cstddef>
#include <cstdint>

struct FontFileInfo {
    int32_t font_offset;  // the first font's table directory (0 for a plain font file)
    int32_t ascent;       // `hhea` offsets 4, 6 and 8: signed 16-bit big-endian
    int32_t descent;
    int32_t line_gap;
};

// True, with `info` filled, for a font file (or a collection's first font)
// whose directory and tables lie inside the `length` bytes, whose `head`,
// `hhea`, `hmtx`, `cmap` and (when present) `maxp` headers are whole, and
// whose ascent lies above its descent. Files of 2 GiB or more are refused.
bool font_file_inspect(const uint8_t *bytes, size_t length, FontFileInfo *info);
