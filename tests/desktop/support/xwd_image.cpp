/*
 * Turns raw X window pixels into 8-bit RGB images, compares colours and saves images as PNG.
 * decode_xwd checks a dump's header against the file's length before it touches the colour map or
 * pixels, then takes one of two paths. TrueColor and DirectColor pixels go to true_colour_image,
 * which splits each value by the channel masks; PseudoColor pixels are looked up in a table built
 * from the file. The code keeps no state between calls.
 */
#include "xwd_image.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/gfx/image_writers.h"

namespace talvex::desktop {
namespace {

// The dump's header: 25 32-bit words, written most significant byte first
// by xwd whatever the machine (a reader still accepts the other order).
enum HeaderWord {
    // Each enumerator is a word index, so word w starts at byte 4 * w and the order here must
    // match the format. kHeaderWords comes out as 25, which makes the fixed header 100 bytes.
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColourCount,
    kWindowWidth,
    kWindowHeight,
    kWindowX,
    kWindowY,
    kWindowBorderWidth,
    kHeaderWords
};

constexpr uint32_t kXwdVersion = 7;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kPseudoColor = 3;
constexpr uint32_t kTrueColor = 4;
constexpr uint32_t kDirectColor = 5;
constexpr size_t kColourEntryBytes = 12;  // pixel, red, green, blue (16 bits), flags, pad

uint32_t read_u32(const uint8_t *p, bool msb_first) {
    if (msb_first) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint16_t read_u16(const uint8_t *p, bool msb_first) {
    return msb_first ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

// One pixel's value, `bytes` wide, in the image's byte order.
uint32_t read_pixel(const uint8_t *p, int bytes, bool msb_first) {
    // The most significant byte is taken first in either order. With bytes 0x34 0x12 and msb_first
    // false, index 1 gives 0x12, then index 0 makes it 0x1234.
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        int at = msb_first ? i : bytes - 1 - i;
        value = value << 8 | p[at];
    }
    return value;
}

// A channel under `mask`, scaled to 0..255.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    // The count of trailing zeros is undefined for zero, and max would be zero in the division, so
    // an absent channel returns early.
    if (mask == 0) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    uint32_t value = (pixel & mask) >> shift;
    // Dividing by the channel's own maximum makes full intensity 255 at any width. Under mask
    // 0xf800 the shift is 11 and max is 31, so 31 gives 255 and 16 gives 4080 / 31 = 131.
    return static_cast<uint8_t>(value * 255 / max);
}

}  // namespace

// The caller guarantees that rows holds height rows, line bytes apart, each with width whole
// pixels; decode_xwd proves this from the file's length first.
Image true_colour_image(const uint8_t *rows, int width, int height, size_t line, int bits_per_pixel, bool msb_first,
                        uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, std::vector<Rgb> storage) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(storage);
    // Storage that is already large enough keeps its allocation. Old pixels may survive the
    // resize, but the loops below overwrite every one.
    image.pixels.resize(size_t(width) * size_t(height));
    const int pixel_bytes = bits_per_pixel / 8;
    // The usual layout (4 bytes a pixel, least significant first, a byte a
    // channel) is read with shifts alone: a capture is converted every
    // tenth of a second while a test waits, on the cores the program needs.
    const bool plain = pixel_bytes == 4 && !msb_first && red_mask == 0xff0000 && green_mask == 0xff00 &&
                       blue_mask == 0xff;
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = rows + line * size_t(y);
        Rgb *out = image.pixels.data() + size_t(y) * size_t(width);
        if (plain) {
            // In memory the bytes run blue, green, red and one unused, hence the offsets 2, 1, 0.
            for (int x = 0; x < width; ++x) out[x] = {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
            continue;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t value = read_pixel(row + size_t(x) * size_t(pixel_bytes), pixel_bytes, msb_first);
            out[x] = {channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)};
        }
    }
    return image;
}

int channel_distance(Rgb a, Rgb b) {
    // The uint8_t operands are promoted to int, so a difference can go negative before abs.
    // Colours (10, 200, 30) and (20, 190, 60) are 30 apart.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

int Image::save_png(const std::string &path) const {
    // The runtime's writer takes blue, green, red and alpha bytes.
    std::vector<uint8_t> bgra(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        bgra[4 * i] = pixels[i].b;
        bgra[4 * i + 1] = pixels[i].g;
        bgra[4 * i + 2] = pixels[i].r;
        bgra[4 * i + 3] = 255;
    }
    return write_png_rgba(path.c_str(), width, height, bgra.data()) == 1 ? 0 : -1;
}

std::optional<Image> decode_xwd(const std::string &file) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(file.data());
    const size_t size = file.size();
    if (size < kHeaderWords * 4) return std::nullopt;
    // The version word doubles as the byte order test: 7 read in the wrong order is 0x07000000, so
    // at most one order matches.
    bool header_msb = read_u32(bytes + 4 * kFileVersion, true) == kXwdVersion;
    if (!header_msb && read_u32(bytes + 4 * kFileVersion, false) != kXwdVersion) return std::nullopt;
    uint32_t h[kHeaderWords];
    for (int i = 0; i < kHeaderWords; ++i) h[i] = read_u32(bytes + 4 * i, header_msb);

    const uint32_t width = h[kPixmapWidth], height = h[kPixmapHeight];
    const uint32_t bpp = h[kBitsPerPixel], line = h[kBytesPerLine];
    // The size limit keeps width and height within int for the casts below.
    if (h[kPixmapFormat] != kZPixmap || width == 0 || height == 0 || width > 32768 || height > 32768) return std::nullopt;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
    if (uint64_t(line) < uint64_t(width) * (bpp / 8)) return std::nullopt;
    // The header's stated size, not 100, locates the colour map, since xwd stores the window's
    // name in between.
    const uint64_t colours_at = h[kHeaderSize];
    const uint64_t pixels_at = colours_at + uint64_t(h[kColourCount]) * kColourEntryBytes;
    // The sums are 64-bit so that large header values cannot wrap past this check. A 2 by 2 image
    // with 8-byte lines, a 100-byte header and no colours needs 116 bytes.
    if (colours_at < kHeaderWords * 4 || pixels_at + uint64_t(line) * height > size) return std::nullopt;

    const uint32_t visual = h[kVisualClass];
    std::vector<Rgb> colour_map;
    if (visual == kPseudoColor) {
        // With 256 entries, the value masked to 8 bits below always lands inside the table;
        // indexes the file does not list stay black.
        colour_map.resize(256);
        for (uint32_t i = 0; i < h[kColourCount]; ++i) {
            const uint8_t *entry = bytes + colours_at + i * kColourEntryBytes;
            // An entry names its own pixel value, so its position in the file does not matter.
            uint32_t index = read_u32(entry, header_msb);
            if (index < colour_map.size()) {
                colour_map[index] = {uint8_t(read_u16(entry + 4, header_msb) >> 8),
                                     uint8_t(read_u16(entry + 6, header_msb) >> 8),
                                     uint8_t(read_u16(entry + 8, header_msb) >> 8)};
            }
        }
    } else if (visual != kTrueColor && visual != kDirectColor) {
        return std::nullopt;
    }

    // The pixels have their own byte order, independent of the header's.
    const bool image_msb = h[kByteOrder] != 0;
    const uint8_t *rows = bytes + pixels_at;
    if (visual != kPseudoColor) {
        return true_colour_image(rows, static_cast<int>(width), static_cast<int>(height), line, static_cast<int>(bpp),
                                 image_msb, h[kRedMask], h[kGreenMask], h[kBlueMask]);
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t(width) * height);
    const int pixel_bytes = static_cast<int>(bpp / 8);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *row = rows + uint64_t(line) * y;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t value = read_pixel(row + x * pixel_bytes, pixel_bytes, image_msb);
            image.pixels[size_t(y) * width + x] = colour_map[value & 0xff];
        }
    }
    return image;
}

}  // namespace talvex::desktop
