// The PNG and BMP writers, byte for byte, read back by an independent decoder.
#include "runtime/gfx/image_writers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decoded_image.h"
#include "runtime/runtime_fixture.h"

namespace talvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes slice(const Bytes &bytes, size_t at, size_t n) {
    if (at + n > bytes.size()) return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

uint32_t be32(const Bytes &bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// width × height pixels in blue, green, red, alpha order; every byte differs
// from its neighbours so a swapped channel or shifted row shows.
Bytes pattern_bgra(int width, int height) {
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return pixels;
}

Bytes to_rgba(const Bytes &bgra) {
    Bytes rgba(bgra);
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    return rgba;
}

TEST(Checksums, MatchTheirStandardCheckValues) {
    const char *nine = "123456789";
    EXPECT_EQ(png_crc32(reinterpret_cast<const uint8_t *>(nine), 9), 0xCBF43926u);
    EXPECT_EQ(png_crc32(nullptr, 0), 0u);
    const char *wiki = "Wikipedia";
    EXPECT_EQ(adler32_update(1, reinterpret_cast<const uint8_t *>(wiki), 9), 0x11E60398u);
    // Continuing a stream gives the same value as one call over all of it.
    EXPECT_EQ(adler32_update(adler32_update(1, reinterpret_cast<const uint8_t *>(wiki), 4),
                             reinterpret_cast<const uint8_t *>(wiki) + 4, 5),
              0x11E60398u);
}

TEST(PngWriter, TwoByTwoIsLaidOutExactly) {
    ScratchDir dir;
    const Bytes bgra = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::string path = dir.file("two.png");
    ASSERT_EQ(write_png_rgba(path.c_str(), 2, 2, bgra.data()), 1);
    Bytes file = read_all(path);
    ASSERT_EQ(file.size(), 86u);
    EXPECT_EQ(png_file_size(2, 2), 86u);
    EXPECT_EQ(slice(file, 0, 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(slice(file, 8, 25), (Bytes{0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,    0,    0,    2,   0,
                                         0, 0, 2, 8,  6,   0,   0,   0,   0x72, 0xB6, 0x0D, 0x24}));  // IHDR CRC last
    EXPECT_EQ(be32(file, 33), 29u);
    EXPECT_EQ(slice(file, 37, 4), (Bytes{'I', 'D', 'A', 'T'}));
    // zlib header, one final stored block of 18 bytes, then the rows with
    // filter byte 0 and pixels turned into red, green, blue, alpha.
    EXPECT_EQ(slice(file, 41, 25), (Bytes{0x78, 0x01, 0x01, 18, 0,  0xED, 0xFF, 0,  3,  2,  1,  4, 7,
                                          6,    5,    8,    0,  11, 10,   9,    12, 15, 14, 13, 16}));
    EXPECT_EQ(slice(file, 74, 12), (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));

    DecodedImage image = decode_image(path);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgba, to_rgba(bgra));
}

TEST(PngWriter, SplitsRawDataIntoStoredBlocksOf65535Bytes) {
    struct Case {
        int width, height;
        uint32_t zlib_size;
        std::vector<std::pair<size_t, Bytes>> block_headers;  // file offset, header
    };
    const Case cases[] = {
        // 65,535 raw bytes: exactly one block, final.
        {5461, 3, 65546, {{43, {1, 0xFF, 0xFF, 0, 0}}}},
        // 65,537 raw bytes: a full block, then a final one of 2 bytes.
        {16384, 1, 65553, {{43, {0, 0xFF, 0xFF, 0, 0}}, {43 + 5 + 65535, {1, 2, 0, 0xFD, 0xFF}}}},
    };
    ScratchDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes bgra = pattern_bgra(c.width, c.height);
        const std::string path = dir.file("blocks.png");
        ASSERT_EQ(write_png_rgba(path.c_str(), c.width, c.height, bgra.data()), 1);
        Bytes file = read_all(path);
        ASSERT_EQ(file.size(), 57u + c.zlib_size);
        EXPECT_EQ(be32(file, 33), c.zlib_size);
        for (const auto &[at, header] : c.block_headers) EXPECT_EQ(slice(file, at, 5), header) << "at " << at;
        DecodedImage image = decode_image(path);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(image.rgba == to_rgba(bgra));
    }
}

TEST(PngWriter, RefusesSizesWhoseStreamDoesNotFitItsLengthField) {
    EXPECT_EQ(png_file_size(0, 1), 0u);
    EXPECT_EQ(png_file_size(1, -1), 0u);
    EXPECT_EQ(png_file_size(1 << 20, 1 << 12), 0u);  // raw data past 4 GiB
    // Raw data of 4,294,967,295 bytes fits, its zlib stream does not.
    EXPECT_EQ(png_file_size(1, 858993459), 0u);
    EXPECT_EQ(png_file_size(1, 858000000), 57u + 4290327316u);
    Bytes tiny(4, 0);
    EXPECT_EQ(write_png_rgba("/nonexistent/never.png", 1 << 20, 1 << 12, tiny.data()), 0);
}

TEST(BmpWriter, WritesTheHeaderThenTheRowsAsGiven) {
    ScratchDir dir;
    const Bytes bgra = pattern_bgra(3, 2);
    const std::string path = dir.file("three.bmp");
    ASSERT_EQ(write_bmp_bgra(path.c_str(), 3, 2, bgra.data()), 1);
    Bytes file = read_all(path);
    ASSERT_EQ(file.size(), 54u + 24u);
    const Bytes header = {'B', 'M', 78, 0, 0, 0, 0, 0, 0,    0,    54,   0,    0, 0,  // file header
                          40,  0,   0,  0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,        // size, width, -height
                          1,   0,   32, 0, 0, 0, 0, 0, 24,   0,    0,    0,  // planes, bits, compression, bytes
                          0,   0,   0,  0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0};
    EXPECT_EQ(slice(file, 0, 54), header);
    EXPECT_EQ(slice(file, 54, 24), bgra);
    DecodedImage image = decode_image(path);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.rgba, to_rgba(bgra));

    uint8_t too_big[kBmpHeaderBytes];
    EXPECT_EQ(encode_bmp_header(32768, 32768, too_big), 0);  // 4 GiB of pixels
    EXPECT_EQ(encode_bmp_header(32767, 32768, too_big), 1);
}

TEST(ImageWriters, RefuseMissingArgumentsWithoutCreatingAFile) {
    using Writer = int32_t (*)(const char *, int32_t, int32_t, const uint8_t *);
    ScratchDir dir;
    const Bytes pixels = pattern_bgra(2, 2);
    const std::string path = dir.file("refused");
    struct Case {
        const char *path;
        int32_t width, height;
        const uint8_t *pixels;
    };
    const Case cases[] = {{nullptr, 2, 2, pixels.data()},
                          {"", 2, 2, pixels.data()},
                          {path.c_str(), 0, 2, pixels.data()},
                          {path.c_str(), 2, -1, pixels.data()},
                          {path.c_str(), 2, 2, nullptr}};
    for (Writer writer : {static_cast<Writer>(write_png_rgba), static_cast<Writer>(write_bmp_bgra)}) {
        for (const Case &c : cases) {
            EXPECT_EQ(writer(c.path, c.width, c.height, c.pixels), 0);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        EXPECT_EQ(writer(dir.file("missing/folder.img").c_str(), 2, 2, pixels.data()), 0);
    }
}

// A link to /dev/full opens but every write fails: the PNG writer deletes what
// it started (here the link), the BMP writer leaves it.
TEST(ImageWriters, AFailedWriteDeletesAPngButNotABmp) {
    ScratchDir dir;
    const Bytes pixels = pattern_bgra(64, 64);
    const std::string png = dir.file("full.png"), bmp = dir.file("full.bmp");
    ASSERT_EQ(symlink("/dev/full", png.c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", bmp.c_str()), 0);
    EXPECT_EQ(write_png_rgba(png.c_str(), 64, 64, pixels.data()), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(png));
    EXPECT_EQ(write_bmp_bgra(bmp.c_str(), 64, 64, pixels.data()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(bmp));
}

}  // namespace
}  // namespace talvex::test
