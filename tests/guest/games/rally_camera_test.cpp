// Overhead rally's camera in 32-bit floats against values computed outside
// the program, the visible tiles and the track picture's baked size, and the
// track picture itself: its road lies where the race's track is.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "runtime/gfx/svg_rasterizer.h"

namespace guest_test {
namespace {

using namespace party_games;

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class RallyCameraTest : public GuestCoreTest {
protected:
    static uint32_t camera() { return rally_camera_key(); }
    // The scene with one car, the viewer's, at (x, y), and the camera on it.
    static void focus_on(int32_t x, int32_t y) {
        rally_scene_viewer = 0;
        rally_scene_active_mask = 1;
        rally_scene_x[0] = x, rally_scene_y[0] = y;
        rally_camera_focus();
    }
};

TEST_F(RallyCameraTest, FollowsTheFocusCarAndStopsAtTheWorldsEdges) {
    focus_on(2500, 1400);
    EXPECT_EQ(bits(rally_camera_view_width(camera())), 0x4494e38eu);   // 1191.1111
    EXPECT_EQ(bits(rally_camera_view_height(camera())), 0x444eaaabu);  // 826.6667
    EXPECT_EQ(bits(rally_scene_camera::origin_x), 0x44ab1c72u);        // 1368.8889
    EXPECT_EQ(bits(rally_scene_camera::origin_y), 0x44195555u);        // 613.3333
    EXPECT_FLOAT_EQ(rally_car_screen_x(2500), 1482.0f);
    EXPECT_FLOAT_EQ(rally_car_screen_y(1400), 840.0f);

    focus_on(100, 100);
    EXPECT_EQ(rally_scene_camera::origin_x, 0.0f);
    EXPECT_EQ(rally_scene_camera::origin_y, 0.0f);
    EXPECT_EQ(rally_car_screen_x(0), 464.0f);
    EXPECT_EQ(rally_car_screen_y(0), 132.0f);

    // A viewer out of the race shows the lowest car in it.
    rally_scene_viewer = 3;
    rally_scene_active_mask = 0b110;
    rally_scene_x[1] = 1280, rally_scene_y[1] = 720;
    EXPECT_EQ(rally_scene_focus_car(), 1);
    EXPECT_FLOAT_EQ(rally_car_screen_x(1280), 1000.0f);
}

TEST_F(RallyCameraTest, ConfiguringKeepsTheRecordSound) {
    // A viewport wider than the world at its scale centres the world; a
    // scale of 0 is 1; a world max below its min is the min.
    rally_camera_configure(camera(), 0, 0, 1000, 500, 0, 0, 1600, 400, 0);
    EXPECT_EQ(rally_scene_camera::scale, 1.0f);
    EXPECT_EQ(rally_scene_camera::origin_x, -300.0f);
    EXPECT_EQ(rally_scene_camera::origin_y, 0.0f);
    rally_camera_follow(camera(), 900, 480);
    EXPECT_EQ(rally_scene_camera::origin_x, -300.0f);
    EXPECT_EQ(rally_scene_camera::origin_y, 100.0f);
    rally_camera_configure(camera(), 10, 10, 5, 5, 0, 0, -4, -4, -2);
    EXPECT_EQ(rally_scene_camera::world_max_x, 10.0f);
    EXPECT_EQ(rally_scene_camera::viewport_w, 0.0f);
    EXPECT_EQ(rally_scene_camera::scale, 1.0f);
}

TEST_F(RallyCameraTest, VisibleTilesAndTheTrackPicturesSize) {
    EXPECT_EQ(rally_track_tile_count(), 1);
    EXPECT_EQ(rally_scene_track_tiles::status, 0);
    EXPECT_EQ(rally_scene_track_tiles::end_x, 1);
    EXPECT_EQ(rally_scene_track_tiles::effective_tile_world_size, 2560.0f);

    rally_tiles_visible_range(rally_track_tiles_key(), camera(), 0, 0);
    EXPECT_EQ(rally_scene_track_tiles::status, -1);
    EXPECT_EQ(rally_scene_track_tiles::count, 0);
    // Small tiles coarsen until at most 16 a side are visible.
    rally_tiles_visible_range(rally_track_tiles_key(), camera(), 10, 2);
    EXPECT_EQ(rally_scene_track_tiles::status, 0);
    EXPECT_EQ(rally_scene_track_tiles::coarsening_steps, 4);
    EXPECT_EQ(rally_scene_track_tiles::effective_tile_world_size, 160.0f);
    EXPECT_LT(rally_scene_track_tiles::end_x - rally_scene_track_tiles::first_x, 17);

    for (float raster : {1.0f, 1.5f, 3.0f, 0.0f, -2.0f}) {
        runtime_host_frame::display::raster_scale = raster;
        EXPECT_EQ(rally_track_art_width(), 2048) << raster;
    }
    EXPECT_EQ(rally_art_size_cap(1000, 1, 1), 1000);
    EXPECT_EQ(rally_art_size_cap(1000, 3, 20), 512);
    EXPECT_EQ(rally_art_size_cap(1000, 0, 1), 0);
}

// The picture is baked at 2048 x 1152 over the 2560 x 1440 world.
TEST_F(RallyCameraTest, TheTrackPictureShowsTheRoadWhereTheTrackIs) {
    std::string path = std::string(TALVEX_SOURCE_DIR) + "/assets/art/canonical/gameplay/overhead_rally_track.svg";
    uint8_t *pixels = nullptr;
    ASSERT_EQ(svg_rasterize_file(path.c_str(), 2048, 1152, &pixels), 1);
    auto at = [pixels](int32_t wx, int32_t wy) {
        const uint8_t *p = pixels + (static_cast<size_t>(wy * 4 / 5) * 2048 + static_cast<size_t>(wx * 4 / 5)) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Grass is green over red and blue; the road is a dark blue, or the
    // cream of its centre line.
    auto grass = [&](int32_t x, int32_t y) {
        auto c = at(x, y);
        return c[1] > c[0] + 60 && c[1] > c[2] + 30;
    };
    auto road = [&](int32_t x, int32_t y) {
        auto c = at(x, y);
        bool asphalt = c[2] > c[1] && c[1] > c[0] && c[2] < 140;
        bool centre_line = c[0] > 180 && c[1] > 170 && c[2] > 150;
        return asphalt || centre_line;
    };
    for (auto [x, y] : {std::pair{760, 300}, {2020, 460}, {1200, 380}, {1420, 1100}, {980, 520}}) {
        EXPECT_TRUE(road(x, y)) << x << ", " << y;
        EXPECT_EQ(rally_on_track(x, y), 1) << x << ", " << y;
    }
    for (auto [x, y] : {std::pair{760, 470}, {1280, 1300}, {1700, 800}, {100, 700}}) {
        EXPECT_TRUE(grass(x, y)) << x << ", " << y;
        EXPECT_EQ(rally_on_track(x, y), 0) << x << ", " << y;
    }
    SDL_free(pixels);
}

}  // namespace
}  // namespace guest_test
