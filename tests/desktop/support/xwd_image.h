// Window captures: the X window dump format that xwd writes, decoded into
// plain 8-bit RGB, and the few looks at pixels the screen checks need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvex::desktop {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// The largest difference of one channel between two colours.
int channel_distance(Rgb a, Rgb b);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row, top to bottom

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y); black outside the image.
    Rgb at(int x, int y) const;
    // Writes the image as a PNG file (for looking at a failed step); 0 on success.
    int save_png(const std::string &path) const;
};

// Pixels of a TrueColor or DirectColor visual (16, 24 or 32 bits each, in
// the given byte order, rows `line` bytes apart) as 8-bit RGB: each channel
// under its mask, scaled to 0..255. Window dumps and the harness's own
// captures both go through it, so both give the same colours. `storage` is a
// buffer to fill (an earlier capture's pixels): captures taken every tenth
// of a second then do not each take and clear megabytes of fresh memory.
Image true_colour_image(const uint8_t *rows, int width, int height, size_t line, int bits_per_pixel, bool msb_first,
                        uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, std::vector<Rgb> storage = {});

// Decodes an XWD file (version 7, ZPixmap, TrueColor or DirectColor with 24
// or 32 bits per pixel, or PseudoColor through its colour map). Nothing for
// anything else or a truncated file.
std::optional<Image> decode_xwd(const std::string &bytes);

}  // namespace talvex::desktop
