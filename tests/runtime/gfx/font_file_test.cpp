// The font file check that runs before stb_truetype opens a font: the
// program's fonts pass with stb_truetype's own reading of their metrics;
// small hand-built files show each refusal.
#include "runtime/gfx/font_file.h"

#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace talvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// High byte first, as font files store their numbers: put16(b, 0x0102) appends 1, then 2. The
// casts drop everything above the low 16 bits.
void put16(Bytes &b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void put32(Bytes &b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

// The tag must have exactly four characters: sfnt() copies it unpadded into a 16-byte directory
// record, and another length would shift every field after it.
struct Table {
    std::string tag;
    Bytes data;
};

// A font file of `tables`, its directory at `base` within the final file.
Bytes sfnt(const std::vector<Table> &tables, uint32_t base = 0) {
    // Version 1.0, the mark of a font with TrueType outlines.
    Bytes file = {0, 1, 0, 0};
    put16(file, static_cast<uint32_t>(tables.size()));
    // The three binary-search hints of the header stay zero. They still have to be there, since
    // the first record starts at byte 12.
    put16(file, 0), put16(file, 0), put16(file, 0);
    // Table data starts behind the 12-byte header and one 16-byte record per table: with five
    // tables that is byte 92, or 108 when base is 16.
    uint32_t offset = base + 12 + 16 * static_cast<uint32_t>(tables.size());
    Bytes body;
    for (const Table &t : tables) {
        file.insert(file.end(), t.tag.begin(), t.tag.end());
        // The checksum is left at zero; the intact fonts below are accepted with it.
        put32(file, 0);
        // Offsets count from the start of the whole file, not from this directory, which is why
        // base is part of them. Tables follow each other without padding.
        put32(file, offset + static_cast<uint32_t>(body.size()));
        put32(file, static_cast<uint32_t>(t.data.size()));
        body.insert(body.end(), t.data.begin(), t.data.end());
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The ascent lands at byte 4, the descent at 6 and the gap at 8; the rest is zero. A size of 35
// gives a table one byte short with its metrics still in place.
Bytes hhea(int16_t ascent, int16_t descent, int16_t gap, size_t size = 36) {
    Bytes b;
    put32(b, 0x00010000);
    // Negative values are stored in two's complement: -200 becomes 0xFF38.
    put16(b, static_cast<uint16_t>(ascent)), put16(b, static_cast<uint16_t>(descent));
    put16(b, static_cast<uint16_t>(gap));
    b.resize(size, 0);
    return b;
}

// One encoding record whose subtable starts at `subtable` in a 24-byte cmap.
Bytes cmap(uint32_t subtable = 12) {
    Bytes b;
    // Version 0, one record, then platform 3 with encoding 1 (Windows, Unicode). These take 12
    // bytes, so the default subtable follows directly. At 21 only three bytes of the table are
    // left, although the file itself goes on.
    put16(b, 0), put16(b, 1), put16(b, 3), put16(b, 1), put32(b, subtable);
    b.resize(24, 0);
    return b;
}

// Head has 54 bytes and maxp 6, the least that passes: the refusal cases take one byte from each.
std::vector<Table> good_tables() {
    return {
        {"cmap", cmap()}, {"head", Bytes(54)}, {"hhea", hhea(800, -200, 90)}, {"hmtx", Bytes(4)}, {"maxp", Bytes(6)}};
}

// Replaces only a tag that is already in the list and adds nothing, so the cases with a missing
// table spell out their own lists.
std::vector<Table> with(std::vector<Table> tables, const Table &replacement) {
    for (Table &t : tables) {
        if (t.tag == replacement.tag) t = replacement;
    }
    return tables;
}

// A file that cannot be opened reads as empty, which the caller has to check.
Bytes read_font(const std::string &name) {
    std::ifstream in(std::string(TALVEX_TEST_BUILD_DIR) + "/bin/app/assets/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFile, ProgramFontsPassWithTheMetricsStbTrueTypeReads) {
    for (const char *name : {"VarelaRound-Regular.ttf", "LilitaOne-Regular.ttf", "Basic-Regular.ttf"}) {
        Bytes font = read_font(name);
        ASSERT_FALSE(font.empty()) << name;
        FontFileInfo info = {};
        // This has to stop the test on failure: stb_truetype does not check offsets against the
        // file size, and it is given the same bytes next.
        ASSERT_TRUE(font_file_inspect(font.data(), font.size(), &info)) << name;
        stbtt_fontinfo stb;
        ASSERT_TRUE(stbtt_InitFont(&stb, font.data(), 0));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&stb, &ascent, &descent, &gap);
        EXPECT_EQ(info.font_offset, 0) << name;
        EXPECT_EQ((std::vector<int>{info.ascent, info.descent, info.line_gap}),
                  (std::vector<int>{ascent, descent, gap}))
            << name;
        // Cut short, its last tables leave the file.
        EXPECT_FALSE(font_file_inspect(font.data(), font.size() / 2, &info)) << name;
    }
}

TEST(FontFile, ReadsTheFirstFontOfACollection) {
    Bytes file = {'t', 't', 'c', 'f'};
    // Version 1.0, one font, and its offset. With the tag this makes 16 bytes, so the font starts
    // right behind the header.
    put32(file, 0x00010000), put32(file, 1), put32(file, 16);
    Bytes font = sfnt(good_tables(), 16);
    file.insert(file.end(), font.begin(), font.end());
    FontFileInfo info = {};
    ASSERT_TRUE(font_file_inspect(file.data(), file.size(), &info));
    EXPECT_EQ(info.font_offset, 16);
    EXPECT_EQ((std::vector<int>{info.ascent, info.descent, info.line_gap}), (std::vector<int>{800, -200, 90}));

    // Byte 7 is the low byte of the version, which becomes 0x00010003. The font and its offset
    // stay good, so only the version can cause the refusal.
    file[7] = 3;  // version 1.3
    EXPECT_FALSE(font_file_inspect(file.data(), file.size(), &info));
}

TEST(FontFile, RefusesWhatStbTrueTypeWouldReadPastTheEnd) {
    FontFileInfo info = {};
    Bytes good = sfnt(good_tables());
    // The untouched file must pass, or the refusals of its damaged copies below would prove
    // nothing.
    ASSERT_TRUE(font_file_inspect(good.data(), good.size(), &info));

    // Twelve bytes, as long as a full header, so it is not refused for the same reason as the
    // 11-byte case.
    Bytes not_a_font = {'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't', '!', '\n'};
    Bytes directory_cut = good;
    // The header still announces five tables, but only two records remain.
    directory_cut.resize(12 + 16 * 2);
    Bytes last_table_cut = good;
    // The maxp data ends at the last byte of the file, so one byte less puts its end outside.
    last_table_cut.pop_back();
    struct Case {
        const char *what;
        Bytes file;
    };
    // In the last two cases the tables are whole and only the metrics are bad: ascent minus
    // descent is 0 in one and -200 - 800 = -1000 in the other.
    const Case cases[] = {
        {"not a font", not_a_font},
        {"under a header", Bytes(good.begin(), good.begin() + 11)},
        {"directory cut short", directory_cut},
        {"last table cut short", last_table_cut},
        {"no hhea", sfnt({{"cmap", cmap()}, {"head", Bytes(54)}, {"hmtx", Bytes(4)}})},
        {"short hhea", sfnt(with(good_tables(), {"hhea", hhea(800, -200, 0, 35)}))},
        {"short head", sfnt(with(good_tables(), {"head", Bytes(53)}))},
        {"short maxp", sfnt(with(good_tables(), {"maxp", Bytes(5)}))},
        {"no hmtx", sfnt({{"cmap", cmap()}, {"head", Bytes(54)}, {"hhea", hhea(800, -200, 0)}})},
        {"cmap subtable outside", sfnt(with(good_tables(), {"cmap", cmap(21)}))},
        {"no line height", sfnt(with(good_tables(), {"hhea", hhea(0, 0, 0)}))},
        {"upside down", sfnt(with(good_tables(), {"hhea", hhea(-200, 800, 0)}))},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(font_file_inspect(c.file.data(), c.file.size(), &info)) << c.what;
    }
}

}  // namespace
}  // namespace talvex::test
