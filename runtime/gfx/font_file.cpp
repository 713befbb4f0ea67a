#include "runtime/gfx/font_file.h"

#include <cstring>

namespace {

struct Table {
    uint32_t offset;
    uint32_t length;
    bool found;
};

uint16_t u16_at(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t u32_at(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

int32_t s16_at(const uint8_t *p) {
    return static_cast<int16_t>(u16_at(p));
}

// The tags stb_truetype takes for a single font.
bool is_font_tag(const uint8_t *p) {
    static const char *const tags[] = {"1\0\0\0", "typ1", "OTTO", "\0\1\0\0", "true"};
    for (const char *tag : tags) {
        if (memcmp(p, tag, 4) == 0) return true;
    }
    return false;
}

// Where the first font's directory starts: 0 for a font file, the first
// entry of a collection's offset list; -1 for anything else.
int64_t first_font_offset(const uint8_t *bytes, size_t length) {
    if (is_font_tag(bytes)) return 0;
    if (memcmp(bytes, "ttcf", 4) != 0 || length < 16) return -1;
    uint32_t version = u32_at(bytes + 4);
    if (version != 0x00010000 && version != 0x00020000) return -1;
    if (static_cast<int32_t>(u32_at(bytes + 8)) < 1) return -1;
    return u32_at(bytes + 12);
}

// The first directory entry with `tag`, as stb_truetype looks tables up.
// False when any entry's table reaches past the end of the file.
bool read_directory(const uint8_t *bytes, size_t length, size_t directory, const char *const tags[], Table found[],
                    size_t tag_count) {
    size_t tables = u16_at(bytes + directory + 4);
    if (directory + 12 + tables * 16 > length) return false;
    for (size_t i = 0; i < tables; i++) {
        const uint8_t *entry = bytes + directory + 12 + i * 16;
        uint32_t offset = u32_at(entry + 8), table_length = u32_at(entry + 12);
        if (static_cast<uint64_t>(offset) + table_length > length) return false;
        for (size_t t = 0; t < tag_count; t++) {
            if (!found[t].found && memcmp(entry, tags[t], 4) == 0) found[t] = {offset, table_length, true};
        }
    }
    return true;
}

// The cmap's encoding records, and the format word of each subtable they
// name, lie inside the table.
bool cmap_whole(const uint8_t *bytes, const Table &cmap) {
    if (cmap.length < 4) return false;
    size_t records = u16_at(bytes + cmap.offset + 2);
    if (4 + records * 8 > cmap.length) return false;
    for (size_t i = 0; i < records; i++) {
        uint32_t subtable = u32_at(bytes + cmap.offset + 4 + i * 8 + 4);
        if (static_cast<uint64_t>(subtable) + 4 > cmap.length) return false;
    }
    return true;
}

enum { kHead, kHhea, kHmtx, kCmap, kMaxp, kTagCount };

}  // namespace

bool font_file_inspect(const uint8_t *bytes, size_t length, FontFileInfo *info) {
    if (bytes == nullptr || info == nullptr || length < 12 || length > INT32_MAX) return false;
    int64_t directory = first_font_offset(bytes, length);
    if (directory < 0 || static_cast<uint64_t>(directory) + 12 > length) return false;

    static const char *const tags[kTagCount] = {"head", "hhea", "hmtx", "cmap", "maxp"};
    Table found[kTagCount] = {};
    if (!read_directory(bytes, length, static_cast<size_t>(directory), tags, found, kTagCount)) return false;
    if (!found[kHead].found || found[kHead].length < 54) return false;
    if (!found[kHhea].found || found[kHhea].length < 36) return false;
    if (!found[kHmtx].found || !found[kCmap].found || !cmap_whole(bytes, found[kCmap])) return false;
    if (found[kMaxp].found && found[kMaxp].length < 6) return false;

    const uint8_t *hhea = bytes + found[kHhea].offset;
    FontFileInfo read = {static_cast<int32_t>(directory), s16_at(hhea + 4), s16_at(hhea + 6), s16_at(hhea + 8)};
    if (read.ascent <= read.descent) return false;
    *info = read;
    return true;
}
