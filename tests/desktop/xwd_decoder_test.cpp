// The capture decoder on small hand-made window dumps: both header byte
// orders, both pixel byte orders, padded rows, a colour-mapped visual, and
// refusals of what it cannot read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/xwd_image.h"

namespace talvex::desktop {
namespace {

// Describes one dump to build. The defaults give a big-endian header, little-endian 32-bit pixels,
// no padding and no colour map, so a test sets just the fields it varies.
struct DumpSpec {
    bool header_msb = true;
    bool pixels_msb = false;
    uint32_t bits_per_pixel = 32;
    uint32_t visual = 4;  // TrueColor
    uint32_t pad_bytes = 0;  // extra bytes at the end of every row
    // Each entry needs all four values, since make_dump reads c[0] to c[3] unchecked.
    std::vector<std::vector<uint32_t>> colours;  // pixel, r, g, b (16-bit)
};

void put32(std::string &out, uint32_t v, bool msb) {
    // The cast keeps the low 8 bits of each shift: 0x11223344 goes out as 11 22 33 44 with msb
    // set, 44 33 22 11 without.
    for (int i = 0; i < 4; ++i) out += char(msb ? v >> (24 - 8 * i) : v >> (8 * i));
}
void put16(std::string &out, uint32_t v, bool msb) {
    out += char(msb ? v >> 8 : v);
    out += char(msb ? v : v >> 8);
}

// A 2 x 2 dump holding the given pixel values, row by row.
std::string make_dump(const DumpSpec &spec, const std::vector<uint32_t> &values) {
    // values must hold at least four pixels, and bits_per_pixel must be a whole number of bytes,
    // at most 32.
    const std::string name = "w";
    const uint32_t pixel_bytes = spec.bits_per_pixel / 8;
    const uint32_t line = 2 * pixel_bytes + spec.pad_bytes;
    // 25 words of 4 bytes, the name and its NUL: 100 + 1 + 1 = 102. The colour entries come after
    // this size and are not counted in it.
    const uint32_t header_size = 100 + uint32_t(name.size()) + 1;
    uint32_t words[25] = {header_size, 7, 2, 24, 2, 2, 0, spec.pixels_msb ? 1u : 0u, 32, 0, 32,
                          spec.bits_per_pixel, line, spec.visual, 0xff0000, 0x00ff00, 0x0000ff, 8, 256,
                          uint32_t(spec.colours.size()), 2, 2, 0, 0, 0};
    std::string out;
    for (uint32_t w : words) put32(out, w, spec.header_msb);
    out += name;
    out += '\0';
    for (const auto &c : spec.colours) {
        put32(out, c[0], spec.header_msb);
        put16(out, c[1], spec.header_msb);
        put16(out, c[2], spec.header_msb);
        put16(out, c[3], spec.header_msb);
        // The flags byte and a pad byte bring each colour entry to 12 bytes.
        out += "\x07";
        out += '\0';
    }
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            uint32_t v = values[size_t(row * 2 + col)];
            for (uint32_t i = 0; i < pixel_bytes; ++i) {
                // For 0x112233 in three bytes the shifts are 16, 8, 0 (11 22 33) or 0, 8, 16 (33
                // 22 11).
                uint32_t shift = spec.pixels_msb ? 8 * (pixel_bytes - 1 - i) : 8 * i;
                out += char(v >> shift);
            }
        }
        out.append(spec.pad_bytes, '\x55');
    }
    return out;
}

// The first and last values differ in every channel, so swapped channels would show.
const std::vector<uint32_t> kValues = {0x112233, 0xff0000, 0x00ff80, 0xfefdfc};
const std::vector<Rgb> kColours = {{0x11, 0x22, 0x33}, {0xff, 0, 0}, {0, 0xff, 0x80}, {0xfe, 0xfd, 0xfc}};

TEST(XwdDecoder, ReadsTrueColourInEveryByteOrder) {
    for (bool header_msb : {true, false}) {
        for (bool pixels_msb : {true, false}) {
            for (uint32_t bpp : {24u, 32u}) {
                DumpSpec spec;
                spec.header_msb = header_msb;
                spec.pixels_msb = pixels_msb;
                spec.bits_per_pixel = bpp;
                // Two 24-bit pixels take 6 bytes; 2 more fill the row to the 32-bit pad the header
                // declares.
                spec.pad_bytes = bpp == 24 ? 2 : 0;
                auto image = decode_xwd(make_dump(spec, kValues));
                ASSERT_TRUE(image) << header_msb << pixels_msb << bpp;
                ASSERT_EQ(image->width, 2);
                ASSERT_EQ(image->height, 2);
                EXPECT_EQ(image->at(0, 0), kColours[0]);
                EXPECT_EQ(image->at(1, 0), kColours[1]);
                EXPECT_EQ(image->at(0, 1), kColours[2]);
                EXPECT_EQ(image->at(1, 1), kColours[3]);
                // x = 2 is past the row's end and must read as a default Rgb, not as padding or
                // the next row.
                EXPECT_EQ(image->at(2, 0), Rgb{});
            }
        }
    }
}

TEST(XwdDecoder, LooksColourMappedPixelsUp) {
    DumpSpec spec;
    spec.bits_per_pixel = 8;
    spec.visual = 3;  // PseudoColor
    spec.pad_bytes = 2;
    // Pixels 5 and 9 exceed the two-entry list, so colours must be found by pixel value, not by
    // position. Each 16-bit channel reduces to its high byte, 0x8000 to 0x80.
    spec.colours = {{5, 0x1100, 0x2200, 0x3300}, {9, 0xff00, 0x0000, 0x8000}};
    auto image = decode_xwd(make_dump(spec, {5, 9, 9, 5}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->at(0, 0), (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(image->at(1, 0), (Rgb{0xff, 0, 0x80}));
}

TEST(XwdDecoder, RefusesWhatItCannotRead) {
    std::string good = make_dump({}, kValues);
    EXPECT_FALSE(decode_xwd(good.substr(0, good.size() - 1)));  // one pixel byte short
    EXPECT_FALSE(decode_xwd(good.substr(0, 60)));                // header cut
    std::string wrong_version = good;
    // Byte 7 is the low byte of the second big-endian header word, the version, which turns from 7
    // to 6.
    wrong_version[7] = 6;
    EXPECT_FALSE(decode_xwd(wrong_version));
    DumpSpec gray;
    gray.visual = 0;  // StaticGray
    EXPECT_FALSE(decode_xwd(make_dump(gray, kValues)));
}

}  // namespace
}  // namespace talvex::desktop
