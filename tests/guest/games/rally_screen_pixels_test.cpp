// Overhead rally inside the in-game shell as the render entry draws it,
// with the program's real art and fonts, accepted by the runtime's
// validator and drawn by the software renderer, in each phase of a race
// set by hand: the countdown, racing with the host steering and another car
// off the road, a bump, and the finish. Checked by pixel and written to
// <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/terminal_flow.h"
#include "rally_screen_fixture.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

using namespace party_games;

class RallyScreenPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(rally_scene_art_ready, 1);
        game_registry_register_games();
        shell::terminal_flow_reset();
        set_connected_seats(3);
        room_active_mask = 0b111;
        entry_navigation::route = 1;
        selected_game = 10;
        app::game_started = 1;
        app::lobby = 2;
        app::network_status = 1;
        rally_present_reset(0);
        // Three cars on the top straight, the host's in front of the grid.
        rally_race_by_hand(3);
        rally_set_car(0, {1300, 300, 0, 10, 0, 0, 0, 0});
        rally_set_car(1, {1180, 330, 0, 10, 0, 0, 0, 0});
        rally_set_car(2, {1100, 280, 0, 10, 0, 0, 0, 0});
        rally_countdown = 8;
        rally_present_update();
    }
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    static void observe() {
        rally_next_tick();
        rally_present_update();
    }
    // A point on a car's body: its centre, or behind the cockpit and beside
    // the stripe of a car heading +x.
    static Rgb8 at_car(int32_t car, float dx = 0, float dy = 0) {
        return pixel(rally_car_screen_x(static_cast<float>(rally_x[car])) + dx,
                     rally_car_screen_y(static_cast<float>(rally_y[car])) + dy);
    }
    static Rgb8 car_body(int32_t car) { return at_car(car, -20, -8); }
    // The status card's face, below its texts.
    static Rgb8 status_card() { return pixel(1600, 420); }
    static bool close_to(Rgb8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 24 && std::abs(p.g - g) <= 24 && std::abs(p.b - b) <= 24;
    }
    static bool road(Rgb8 p) { return p.b > p.g && p.g > p.r && p.b < 140; }
    static bool grass(Rgb8 p) { return p.g > p.r + 60 && p.g > p.b + 30; }
};

TEST_F(RallyScreenPixels, TheCountdownHoldsTheGrid) {
    render("rally-countdown");
    EXPECT_TRUE(near(status_card(), 5));  // gold: "Ready... 3"
    EXPECT_TRUE(near(car_body(0), 2));     // the host's car in its seat's cyan
    EXPECT_TRUE(near(car_body(1), 3));     // the next in coral
    // The road ahead of the host's car on the top straight, grass beyond
    // its edge.
    EXPECT_TRUE(road(pixel(rally_car_screen_x(1500), rally_car_screen_y(260))));
    EXPECT_TRUE(grass(pixel(rally_car_screen_x(1500), rally_car_screen_y(500))));
    // The world stays inside the centre column: the shell's panel colour
    // left of it.
    EXPECT_FALSE(grass(pixel(440, 500)));
}

TEST_F(RallyScreenPixels, RacingSteeringAndOffTheRoad) {
    rally_countdown = 0;
    rally_set_car(2, {1250, 480, 8, 9, 0, 0, 0, 0});  // on the grass below the straight, behind
    observe();
    rally_presentation_set_intent(0, 1);  // the host holds Left
    render("rally-racing");
    EXPECT_TRUE(near(status_card(), 5));    // "Turning left"
    EXPECT_TRUE(near(pixel(1760, 700), 3));  // the brake's coral face
    EXPECT_TRUE(grass(pixel(rally_car_screen_x(1250) + 40, rally_car_screen_y(480))));
    EXPECT_TRUE(near(car_body(2), 5) || near(at_car(2, 8, -20), 5));  // the gold car, turned down

    // The host's own car off the road: its status card turns coral.
    rally_set_car(0, {1450, 500, 8, 9, 0, 0, 0, 0});
    observe();
    render("rally-off-road");
    EXPECT_TRUE(near(status_card(), 3));  // "Off road!"
}

TEST_F(RallyScreenPixels, ABumpFlashes) {
    rally_countdown = 0;
    observe();
    rally_collision_sequence[0] = 1;
    rally_collision[0] = 1;
    observe();
    render("rally-bump");
    EXPECT_TRUE(near(status_card(), 3));  // "Bump!"
    EXPECT_FALSE(near(at_car(0), 2));     // the flash over the car
}

// A car whose phone has left drives on faded, tagged "Offline" on a dark
// pill above it, as maze bombers' badges are; the others are not.
TEST_F(RallyScreenPixels, ACarWhosePhoneHasLeftIsMarkedOffline) {
    rally_countdown = 0;
    observe();
    session::seats::connected[1] = 0;  // held for the phone that left
    render("rally-car-offline");
    // The tag's left end, clear of its word, 58 above the car and 44 high.
    auto tag = [](int32_t car) { return at_car(car, -56, -80); };
    EXPECT_TRUE(near(tag(1), 0));
    EXPECT_FALSE(near(tag(2), 0));
    EXPECT_FALSE(near(car_body(1), 3));  // faded: no longer its seat's coral
    EXPECT_TRUE(near(car_body(0), 2));
}

// Near the world's edge the camera stops, so a car there stands close to
// the view's edge: its turned body and an offline car's tag are still drawn
// wholly inside the view, the host's with its ring. The host's car against
// the left edge heading out of the world, an offline car against the top
// heading down.
TEST_F(RallyScreenPixels, CarsAtTheWorldsEdgeStayInsideTheView) {
    rally_countdown = 0;
    rally_set_car(0, {32, 120, 16, 9, 0, 0, 0, 0});
    rally_set_car(1, {400, 32, 8, 9, 0, 0, 0, 0});
    rally_set_car(2, {700, 500, 4, 9, 0, 0, 0, 0});
    observe();
    session::seats::connected[1] = 0;
    render("rally-world-edge");
    using namespace rally_scene_camera;
    ASSERT_EQ(origin_x, 0.0f);  // the camera against the world's top left
    ASSERT_EQ(origin_y, 0.0f);
    int cars = 0;
    for (const EmittedSprite &car : sprites()) {
        if (car.sprite != rally_scene_car_art::sprite_ref) continue;
        ++cars;
        // The sprite turned about its centre: the box its corners span.
        const float cx = car.f[0] + car.f[2] / 2, cy = car.f[1] + car.f[3] / 2;
        const float turn = car.f[12] * 3.14159265f / 180.0f;
        const float c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
        const float half_x = (c * car.f[2] + s * car.f[3]) / 2, half_y = (s * car.f[2] + c * car.f[3]) / 2;
        SCOPED_TRACE(cars);
        EXPECT_GE(cx - half_x, viewport_x - 0.5f);
        EXPECT_LE(cx + half_x, viewport_x + viewport_w + 0.5f);
        EXPECT_GE(cy - half_y, viewport_y - 0.5f);
        EXPECT_LE(cy + half_y, viewport_y + viewport_h + 0.5f);
    }
    EXPECT_EQ(cars, 3);
    // And the ring around the host's car.
    int rings = 0;
    for (const EmittedSprite &ring : sprites()) {
        if (ring.sprite != rally_scene_ui_art::sprite_ref || ring.f[2] != 108.0f) continue;
        ++rings;
        EXPECT_GE(ring.f[0], viewport_x - 0.5f);
        EXPECT_GE(ring.f[1], viewport_y - 0.5f);
    }
    EXPECT_EQ(rings, 1);
    int tags = 0;
    for (const EmittedText &t : texts()) {
        if (t.text != "Offline") continue;
        ++tags;
        EXPECT_GE(t.y, viewport_y);
        EXPECT_LT(t.y, viewport_y + viewport_h);
        EXPECT_GE(t.x, viewport_x);
    }
    EXPECT_EQ(tags, 1);
}

TEST_F(RallyScreenPixels, TheFinish) {
    rally_countdown = 0;
    observe();
    rally_phase = 2, rally_winner_mask = 0b001, rally_lap[0] = 3;
    observe();
    shell::game_shell_sync_host_view();  // the end opens the results
    pass_results_hold();
    render("rally-finished");
    // The results overlay's gold badge over the dimmed screen, which has no
    // brake button left.
    EXPECT_TRUE(near(pixel(955, 196), 5));
    EXPECT_FALSE(near(pixel(1760, 700), 3));
}

}  // namespace
}  // namespace guest_test
