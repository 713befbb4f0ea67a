// Overhead rally's fixed track: the closed centre line with its half-width,
// the on-track test, the four checkpoint zones of a lap and the waypoints'
// y coordinates. Integer arithmetic on world units; no state.
#include <cstdint>

#include "guest/games/party/overhead_rally.h"

namespace party_games {

namespace {

constexpr int32_t kVertices = 12;
constexpr int32_t kHalfWidth = 150;
constexpr int32_t kVertexX[kVertices] = {760, 1660, 2020, 2140, 1940, 1420, 1120, 1280, 980, 680, 460, 560};
constexpr int32_t kVertexY[kVertices] = {300, 300, 460, 800, 1080, 1100, 900, 680, 520, 720, 560, 340};

// Zones 0..3 as x and y bounds, both included.
struct Zone {
    int32_t x0, x1, y0, y1;
};
constexpr Zone kZones[4] = {
    {1910, 2130, 350, 580},
    {1780, 2040, 970, 1200},
    {1160, 1400, 570, 800},
    {720, 860, 190, 420},
};

constexpr int32_t kWaypointY[12] = {300, 460, 800, 1080, 1100, 900, 680, 520, 720, 560, 340, 300};

int64_t min_of(int64_t a, int64_t b) {
    return a < b ? a : b;
}
int64_t max_of(int64_t a, int64_t b) {
    return a > b ? a : b;
}
int64_t abs_of(int64_t v) {
    return v < 0 ? -v : v;
}

}  // namespace

int32_t rally_abs(int32_t v) {
    // The most negative i32 has no positive counterpart; it stays as it is.
    return v < 0 && v != INT32_MIN ? -v : v;
}

int32_t rally_near_segment(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w) {
    // In 64 bits, so that no argument can overflow; on the track's own
    // coordinates it is the same 32-bit arithmetic.
    const int64_t lw = w;
    if (px < min_of(x1, x2) - lw || px > max_of(x1, x2) + lw) return 0;
    if (py < min_of(y1, y2) - lw || py > max_of(y1, y2) + lw) return 0;
    // The larger extent stands in for the length: slanted parts of the track
    // come out narrower, which is the track's shape.
    int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    int64_t extent = max_of(abs_of(dx), abs_of(dy));
    int64_t ox = static_cast<int64_t>(px) - x1, oy = static_cast<int64_t>(py) - y1;
    if (extent == 0) return abs_of(ox) <= lw && abs_of(oy) <= lw ? 1 : 0;
    return abs_of(ox * dy - oy * dx) / extent <= lw ? 1 : 0;
}

int32_t rally_on_track(int32_t x, int32_t y) {
    for (int32_t k = 0; k < kVertices; ++k) {
        int32_t next = (k + 1) % kVertices;
        if (rally_near_segment(x, y, kVertexX[k], kVertexY[k], kVertexX[next], kVertexY[next], kHalfWidth) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t rally_in_checkpoint_zone(int32_t x, int32_t y, int32_t zone) {
    const Zone &z = kZones[zone >= 0 && zone <= 2 ? zone : 3];
    return x >= z.x0 && x <= z.x1 && y >= z.y0 && y <= z.y1 ? 1 : 0;
}

int32_t rally_waypoint_y(int32_t n) {
    return n >= 0 && n < 12 ? kWaypointY[n] : 340;
}

}  // namespace party_games
