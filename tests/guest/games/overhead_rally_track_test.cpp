// Overhead rally's track: the on-track test over the whole world (golden
// count computed outside the program), the slanted segments measured by
// their larger extent, the box past a segment's end, checkpoint zones and
// waypoints.
#include <gtest/gtest.h>

#include <tuple>

#include "guest/games/party/overhead_rally.h"

namespace guest_test {
namespace {

using namespace party_games;

TEST(RallyTrackTest, CountsTheRoadOverAGridOfTheWorld) {
    int32_t on = 0;
    for (int32_t i = 0; i < 256; ++i) {
        for (int32_t j = 0; j < 144; ++j) on += rally_on_track(10 * i + 5, 10 * j + 5);
    }
    EXPECT_EQ(on, 13404);
}

TEST(RallyTrackTest, AnswersTheEdgesOfTheRoad) {
    const std::tuple<int32_t, int32_t, int32_t> points[] = {
        {760, 300, 1}, {760, 450, 1}, {760, 451, 0},  // segment 0 is horizontal: exact
        {1810, 300, 1}, {1811, 300, 1},               // the box past vertex 1, then segment 1
        // 123 units from segment 3 -> 4, off: the larger extent makes the
        // slanted road narrower than 150.
        {2140, 1012, 0}, {2139, 1011, 1},
        {1280, 1300, 0}, {32, 32, 0},
    };
    for (auto [x, y, expected] : points) EXPECT_EQ(rally_on_track(x, y), expected) << x << ", " << y;
    EXPECT_EQ(rally_near_segment(5, 5, 0, 0, 0, 0, 5), 1);  // a point segment is a square
    EXPECT_EQ(rally_near_segment(6, 5, 0, 0, 0, 0, 5), 0);
    EXPECT_EQ(rally_abs(-7), 7);
}

TEST(RallyTrackTest, ZonesIncludeTheirBoundsAndWaypointsFallBack) {
    EXPECT_EQ(rally_in_checkpoint_zone(2130, 580, 0), 1);
    EXPECT_EQ(rally_in_checkpoint_zone(2131, 580, 0), 0);
    EXPECT_EQ(rally_in_checkpoint_zone(1780, 970, 1), 1);
    EXPECT_EQ(rally_in_checkpoint_zone(1400, 800, 2), 1);
    for (int32_t zone : {3, 7, -1}) {
        EXPECT_EQ(rally_in_checkpoint_zone(720, 190, zone), 1) << zone;
        EXPECT_EQ(rally_in_checkpoint_zone(861, 420, zone), 0) << zone;
    }
    const int32_t ys[12] = {300, 460, 800, 1080, 1100, 900, 680, 520, 720, 560, 340, 300};
    for (int32_t n = 0; n < 12; ++n) EXPECT_EQ(rally_waypoint_y(n), ys[n]) << n;
    EXPECT_EQ(rally_waypoint_y(12), 340);
    EXPECT_EQ(rally_waypoint_y(-1), 340);
}

}  // namespace
}  // namespace guest_test
