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

// Decodes an XWD file (version 7, ZPixmap, TrueColor or DirectColor with 24
// or 32 bits per pixel, or PseudoColor through its colour map). Nothing for
// anything else or a truncated file.
std::optional<Image> decode_xwd(const std::string &bytes);

}  // namespace talvex::desktop
