// Overhead rally's practice bot: its car heads for the next of twelve
// waypoints round the track (the centre line's corners, shifted by one),
// steering the short way towards the best of the 32 headings and braking
// in tight turns. It reads the race and changes only its own waypoint.
#include <cstdint>

#include "guest/core/checked_index.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"

namespace shell {

namespace {

constexpr int32_t kWaypoints = 12;
constexpr int32_t kWaypointX[kWaypoints] = {1660, 2020, 2140, 1940, 1420, 1120, 1280, 980, 680, 460, 560, 790};
constexpr int64_t kReached = 4225;  // 65 units, squared

int64_t distance_squared(int64_t dx, int64_t dy) {
    return dx * dx + dy * dy;
}

}  // namespace

int32_t practice_rally_waypoint_x(int32_t n) {
    return n >= 0 && n < kWaypoints - 1 ? kWaypointX[n] : 790;
}

int32_t practice_rally_bot_input(int32_t seat) {
    int32_t x = guest::checked_get(rally_x, seat), y = guest::checked_get(rally_y, seat);
    int32_t w = ((practice_rally_waypoint % kWaypoints) + kWaypoints) % kWaypoints;
    int64_t dx = static_cast<int64_t>(practice_rally_waypoint_x(w)) - x;
    int64_t dy = static_cast<int64_t>(party_games::rally_waypoint_y(w)) - y;
    if (distance_squared(dx, dy) < kReached) {
        w = (w + 1) % kWaypoints;
        dx = static_cast<int64_t>(practice_rally_waypoint_x(w)) - x;
        dy = static_cast<int64_t>(party_games::rally_waypoint_y(w)) - y;
    }
    practice_rally_waypoint = w;

    int32_t best = 0;
    int64_t best_dot = -2000000;
    for (int32_t h = 0; h < 32; ++h) {
        int64_t dot = party_games::rally_heading_x(h) * dx + party_games::rally_heading_y(h) * dy;
        if (dot > best_dot) {
            best_dot = dot;
            best = h;
        }
    }
    int32_t heading = guest::checked_get(rally_heading, seat);
    int32_t e = ((best - heading % 32) % 32 + 32) % 32;
    int32_t input = 0;
    if (e >= 1 && e <= 16) input = 2;
    if (e >= 17) input = 1;
    if (e >= 3 && e <= 29) input += 4;
    return input;
}

}  // namespace shell
