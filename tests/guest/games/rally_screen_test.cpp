// Overhead rally's host screen as the draw commands it writes, from a race
// set by hand and staged as the render entry stages it: the waiting text,
// the countdown and end texts, the panels' pairs, the controls only while
// racing, the cars' skid marks, steering markers and the winners' pulsing
// brackets, and the world view's clip and lines mapped to the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "rally_screen_fixture.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kTrackSprite = 11, kCarSprite = 12, kUiSprite = 13;

struct Line {
    float x1, y1, x2, y2, r, g, b, a;
};

class RallyScreenTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        rally_scene_track_art::sprite_ref = kTrackSprite, rally_scene_track_art::columns = 1;
        rally_scene_track_art::rows = 1, rally_scene_track_art::cell_width = 2048;
        rally_scene_track_art::cell_height = 1152;
        rally_scene_car_art::sprite_ref = kCarSprite, rally_scene_car_art::columns = 4, rally_scene_car_art::rows = 2;
        rally_scene_car_art::cell_width = 256, rally_scene_car_art::cell_height = 128;
        rally_scene_ui_art::sprite_ref = kUiSprite, rally_scene_ui_art::columns = 6, rally_scene_ui_art::rows = 2;
        rally_scene_ui_art::cell_width = rally_scene_ui_art::cell_height = 128;
        display(2000, 900);
        rally_present_reset(0);
        rally_race_by_hand(2);
        rally_present_update();
    }
    static void display(float w, float h) {
        runtime_host_frame::display::logical_width = w;
        runtime_host_frame::display::logical_height = h;
    }
    static void render() {
        new_frame();
        rally_scene_stage(0, 0);
        rally_render(kit::fonts::label);
    }
    static std::vector<Line> lines() {
        std::vector<Line> out;
        for (int32_t n = 0; n < word(gfx_cmd::kWordLines); ++n) {
            const float *f = gfx_cmd::line(gfx_cmd_f32, n);
            out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        }
        return out;
    }
    static std::vector<std::string> all_texts() {
        std::vector<std::string> out;
        for (const EmittedText &t : texts()) out.push_back(t.text);
        return out;
    }
    static bool shows(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    // The texts drawn on one row band, left to right as written.
    static std::string row_text(float top, float bottom, float from_x, float to_x) {
        std::string joined;
        for (const EmittedText &t : texts()) {
            if (t.y >= top && t.y < bottom && t.x >= from_x && t.x < to_x) joined += t.text;
        }
        return joined;
    }
    // The lines drawn in one colour.
    static std::vector<Line> lines_coloured(float r, float g, float b) {
        std::vector<Line> out;
        for (const Line &l : lines()) {
            if (l.r == r && l.g == g && l.b == b) out.push_back(l);
        }
        return out;
    }
    static int32_t sprites_of(int32_t sprite) {
        int32_t n = 0;
        for (const EmittedSprite &s : sprites()) n += s.sprite == sprite;
        return n;
    }
};

TEST_F(RallyScreenTest, BeforeARaceOnlyTheWaitingText) {
    rally_phase = 0;
    render();
    EXPECT_EQ(all_texts(), std::vector<std::string>{"Waiting for racers"});
    EXPECT_TRUE(rects().empty());
    EXPECT_TRUE(sprites().empty());
    EXPECT_TRUE(lines().empty());
}

TEST_F(RallyScreenTest, TheStatusCardCountsDownThenFollowsTheCar) {
    struct Case {
        int32_t countdown;
        const char *title;
    } cases[] = {{10, "Ready... 3"}, {7, "Ready... 3"}, {6, "Ready... 2"}, {4, "Ready... 2"},
                 {3, "Ready... 1"},  {1, "Ready... 1"}, {0, "Full speed"}};
    for (const Case &c : cases) {
        rally_countdown = c.countdown;
        rally_next_tick();
        rally_present_update();
        render();
        EXPECT_TRUE(shows(c.title)) << c.countdown;
        EXPECT_TRUE(shows("Hold Brake to slow down.")) << c.countdown;
        EXPECT_TRUE(shows("Brake")) << c.countdown;  // the controls while racing
    }
}

TEST_F(RallyScreenTest, PanelsShowPlaceLapCheckpointAndSpeed) {
    struct Case {
        int32_t lap, checkpoint;
        const char *place_pair, *lap_pair, *checkpoint_pair;
    } cases[] = {{0, 0, "2/2", "1/3", "1/4"},  // car 1 is ahead on the straight
                 {1, 3, "1/2", "2/3", "4/4"},
                 {2, 1, "1/2", "3/3", "2/4"},
                 {3, 0, "1/2", "3/3", "1/4"}};
    for (const Case &c : cases) {
        rally_lap[0] = c.lap, rally_checkpoint[0] = c.checkpoint;
        render();
        EXPECT_EQ(row_text(236, 346, 240, 420), c.place_pair) << c.lap;
        EXPECT_EQ(row_text(366, 476, 240, 420), c.lap_pair) << c.lap;
        EXPECT_EQ(row_text(496, 606, 240, 420), c.checkpoint_pair) << c.lap;
        EXPECT_EQ(row_text(464, 574, 1760, 1940), "10") << c.lap;
    }
    EXPECT_TRUE(shows("Place"));
    EXPECT_TRUE(shows("Checkpoint"));
    EXPECT_TRUE(shows("Speed"));
    EXPECT_TRUE(shows("Steer"));
    EXPECT_TRUE(shows("Race"));
}

TEST_F(RallyScreenTest, FinishedRaceDropsTheControlsAndNamesTheWinner) {
    rally_phase = 2, rally_winner_mask = 0b01;
    rally_next_tick();
    rally_present_update();
    render();
    EXPECT_TRUE(shows("Winner!"));
    EXPECT_FALSE(shows("Brake"));
    rally_winner_mask = 0b10;
    rally_present_reset(0);
    rally_present_update();
    render();
    EXPECT_TRUE(shows("Finished"));
    EXPECT_FALSE(shows("Winner!"));
}

// Once the race is over each car shows the laps it completed: the host's
// car, second with two laps, is not shown the winner's three.
TEST_F(RallyScreenTest, FinishedRaceShowsTheHostsOwnLaps) {
    rally_phase = 2, rally_winner_mask = 0b10;
    rally_lap[0] = 2, rally_lap[1] = 3;
    render();
    EXPECT_EQ(row_text(366, 476, 240, 420), "2/3");
    rally_lap[0] = 3;
    rally_winner_mask = 0b01;
    render();
    EXPECT_EQ(row_text(366, 476, 240, 420), "3/3");
}

// A winner's brackets: 8 lines, half-size 48, 52, 56 in turn every 12 ticks
// of its 72-tick pulse, then 48; always 48 with reduced motion.
TEST_F(RallyScreenTest, WinnersBracketsPulseThenRest) {
    rally_phase = 2, rally_winner_mask = 0b01;
    rally_next_tick();
    rally_present_update();
    struct Case {
        int32_t steps;
        float half;
    } cases[] = {{0, 48}, {11, 48}, {12, 52}, {24, 56}, {36, 48}, {48, 52}, {71, 56}, {72, 48}, {200, 48}};
    int32_t stepped = 0;
    for (const Case &c : cases) {
        for (; stepped < c.steps; ++stepped) rally_presentation_step();
        render();
        std::vector<Line> brackets = lines_coloured(1.0f, 0.82f, 0.28f);
        ASSERT_EQ(brackets.size(), 8u) << c.steps;
        float cx = rally_car_screen_x(static_cast<float>(rally_x[0]));
        EXPECT_FLOAT_EQ(brackets[0].x1, cx - c.half) << c.steps;
        EXPECT_FLOAT_EQ(brackets[0].x2, cx - c.half + 14) << c.steps;
    }
    rally_present_reset(1);
    rally_present_update();
    ASSERT_EQ(rally_finish_ticks(0), 12);
    render();
    std::vector<Line> brackets = lines_coloured(1.0f, 0.82f, 0.28f);
    ASSERT_EQ(brackets.size(), 8u);
    EXPECT_FLOAT_EQ(brackets[0].x1, rally_car_screen_x(static_cast<float>(rally_x[0])) - 48);
}

// Each car has its steering marker; a skidding car two marks behind it.
TEST_F(RallyScreenTest, SkidMarksAndSteeringMarkers) {
    render();
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines_coloured(0.82f, 0.92f, 1.0f).size(), 2u);
    EXPECT_EQ(sprites_of(kCarSprite), 2);
    EXPECT_EQ(sprites_of(kUiSprite), 1);  // the viewer's ring
    EXPECT_EQ(sprites_of(kTrackSprite), 1);
    rally_presentation_set_intent(0, 4);  // braking at speed 10
    render();
    EXPECT_EQ(lines_coloured(0.12f, 0.13f, 0.15f).size(), 2u);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_FALSE(shows("Full speed"));
    EXPECT_TRUE(shows("Braking"));
}

// The world view's clip is mapped to the window like its sprites and lines.
TEST_F(RallyScreenTest, TheClipIsMappedLikeTheWorldView) {
    display(1280, 720);
    render();
    ASSERT_EQ(word(gfx_cmd::kWordClips), 1);
    const float *clip = gfx_cmd::clip(gfx_cmd_f32, 0);
    EXPECT_NEAR(clip[0], 296.96f, 1e-3f);
    EXPECT_NEAR(clip[1], 156.48f, 1e-3f);
    EXPECT_NEAR(clip[2], 686.08f, 1e-3f);
    EXPECT_NEAR(clip[3], 476.16f, 1e-3f);
    // The car's sprite sits inside the clip at the same mapping.
    std::vector<Line> markers = lines_coloured(0.82f, 0.92f, 1.0f);
    ASSERT_EQ(markers.size(), 2u);
    float mapped_x = (rally_car_screen_x(static_cast<float>(rally_x[0])) + 14.4f) * 0.64f;
    EXPECT_NEAR(markers[0].x1, mapped_x, 1e-3f);
}

// Heading 0 steering left turns the front wheels two steps left: heading
// 30, read from the table's 0..31 (never a negative index).
TEST_F(RallyScreenTest, SteeringLeftAtHeadingZeroTurnsTheMarkerToThirty) {
    rally_set_car(0, {1280, 720, 0, 0, 0, 0, 0, 0});
    rally_presentation_set_intent(0, 1);
    render();
    float sx = rally_car_screen_x(1280), sy = rally_car_screen_y(720);
    ASSERT_FLOAT_EQ(sx, 1000.0f);
    ASSERT_FLOAT_EQ(sy, 504.0f);
    std::vector<Line> steering = lines_coloured(1.0f, 0.78f, 0.28f);
    ASSERT_EQ(steering.size(), 1u);
    EXPECT_NEAR(steering[0].x1, 1010.862f, 1e-3f);
    EXPECT_NEAR(steering[0].y1, 492.515f, 1e-3f);
    EXPECT_NEAR(steering[0].x2, 1015.801f, 1e-3f);
    EXPECT_NEAR(steering[0].y2, 504.460f, 1e-3f);
    EXPECT_EQ(rally_heading_degrees(-1), 348);
    EXPECT_EQ(rally_heading_degrees(31), 348);
    EXPECT_EQ(rally_heading_degrees(5), 56);
    // The car's sprite leans into the turn: 5 degrees at speed 10, twice.
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite == kCarSprite) {
            EXPECT_EQ(s.f[12], -10.0f);
            break;
        }
    }
}

// A full grid of eight: no two texts of the screen overlap during the race
// and once it is over.
TEST_F(RallyScreenTest, EightCarsTextsNeverOverlap) {
    rally_present_reset(0);
    rally_race_by_hand(8);
    rally_present_update();
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "racing";
    rally_phase = 2, rally_winner_mask = 0b100;
    rally_next_tick();
    rally_present_update();
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the end";
}

}  // namespace
}  // namespace guest_test
