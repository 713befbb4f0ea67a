// The race's geometry and input tests that the host's screen reads, kept
// here only until the race's own files land with them.
#include <algorithm>
#include <cstdlib>

#include "guest/games/party/overhead_rally.h"

namespace party_games {

namespace {

// Treats the road as a closed loop of segments: a point close enough to one of them is on it.
// Headings and steering codes are answered from their argument alone, in integers and without
// shared state.
constexpr int32_t kTrack[12][2] = {{760, 300},  {1660, 300}, {2020, 460}, {2140, 800}, {1940, 1080}, {1420, 1100},
                                   {1120, 900}, {1280, 680}, {980, 520},  {680, 720},  {460, 560},   {560, 340}};
constexpr int32_t kHalfWidth = 150;
constexpr int32_t kCosine[17] = {256, 251, 237, 213, 181, 139, 98, 50, 0, -50, -98, -139, -181, -213, -237, -251, -256};

int32_t near_segment(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w) {
    // The cross product below measures to an endless line; this box, widened by w, ends it at the
    // segment.
    if (px < std::min(x1, x2) - w || px > std::max(x1, x2) + w) return 0;
    if (py < std::min(y1, y2) - w || py > std::max(y1, y2) + w) return 0;
    int32_t extent = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    if (extent == 0) return std::abs(px - x1) <= w && std::abs(py - y1) <= w ? 1 : 0;
    int32_t cross = (px - x1) * (y2 - y1) - (py - y1) * (x2 - x1);
    // Dividing by the longer axis extent, not the length, measures the offset along the shorter
    // axis: from (1660, 300) to (2020, 460), x = 1840 passes up to y = 530, 54000 / 360 = 150.
    return std::abs(cross) / extent <= w ? 1 : 0;
}

}  // namespace

int32_t rally_on_track(int32_t x, int32_t y) {
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t *a = kTrack[k], *b = kTrack[(k + 1) % 12];
        if (near_segment(x, y, a[0], a[1], b[0], b[1], kHalfWidth) != 0) return 1;
    }
    return 0;
}

int32_t rally_heading_x(int32_t heading) {
    // Adding 32 keeps the index from going negative: -8 becomes 24, mirrored to entry 8.
    int32_t n = ((heading % 32) + 32) % 32;
    return kCosine[n <= 16 ? n : 32 - n];
}

int32_t rally_heading_y(int32_t heading) {
    // Sine is cosine a quarter turn, 8 of 32 steps, earlier.
    return rally_heading_x(heading - 8);
}

int32_t rally_input_steers_left(int32_t input) {
    return input == 1 || input == 5 ? 1 : 0;
}

int32_t rally_input_steers_right(int32_t input) {
    return input == 2 || input == 6 ? 1 : 0;
}

}  // namespace party_games
