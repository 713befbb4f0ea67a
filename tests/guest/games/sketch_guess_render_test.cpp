// Sketch guess's host screen as the draw commands it writes, from a scene
// and presentation stage set here by hand: the grid and word hit tests at
// their edges, the stroke discs, the header strip and the word rows' styles
// by case (a guess recorded before the reveal locked in, not wrong; the
// count-up's "Got it!" only for a right guess), and the
// seat rows with who draws and who has guessed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kDiscsSprite = 1;
constexpr int32_t kSketchArtSprite = 4;

class SketchGuessScreen : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        game_art_sketch::sprite_ref = kSketchArtSprite, game_art_sketch::columns = 4, game_art_sketch::rows = 1;
        game_art_sketch::cell_width = game_art_sketch::cell_height = 256;
        ui_practice_mode = 0;
        game_shell_state::viewer_seat = 0;
        runtime_host_frame::display::logical_width = 2000;
        runtime_host_frame::display::logical_height = 900;
        sketch_present_reset(0);
        sketch_scene_reset();
        // Three players; seat 1 draws a Fish (group 0, choice 2) in round 1 of 3.
        sketch_scene_phase = 1, sketch_scene_viewer = 0, sketch_scene_active_mask = 0b111;
        sketch_scene_active_count = 3, sketch_scene_round = 1, sketch_scene_total_rounds = 3;
        sketch_scene_artist = 1, sketch_scene_group = 0, sketch_scene_correct_choice = -1;
        sketch_scene_seconds = 17, sketch_scene_own_guess = -1;
        sketch_scene_ready = 1;
        sketch_present_target_phase = 1;
    }

    static void render() {
        new_frame();
        sketch_draw_canvas(kit::fonts::label);
    }

    static void points(std::initializer_list<std::pair<int32_t, int32_t>> list) {
        int32_t k = 0;
        for (auto [cell, start] : list) {
            sketch_scene_point_coord[k] = cell;
            sketch_scene_point_start[k] = start;
            ++k;
        }
        sketch_scene_point_count = k;
    }

    struct Disc {
        float x, y;  // centre
    };
    // Discs of the kit's disc atlas of the colour and radius (a disc's cell
    // is 160/158 of its diameter).
    static std::vector<Disc> discs(int32_t colour, float radius) {
        std::vector<Disc> out;
        float side = 2 * radius * 160 / 158;
        for (const EmittedSprite &s : sprites()) {
            bool cell = s.f[4] == 160.0f * static_cast<float>(colour) && s.f[5] == 640.0f;
            if (s.sprite == kDiscsSprite && cell && std::fabs(s.f[2] - side) < 0.01f) {
                out.push_back({s.f[0] + s.f[2] * 0.5f, s.f[1] + s.f[3] * 0.5f});
            }
        }
        return out;
    }

    // The palette colour of the topmost opaque rectangle under the point.
    static int32_t colour_at(float x, float y) {
        int32_t found = -1;
        for (const EmittedRect &r : rects()) {
            if (r.a < 1.0f || x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) continue;
            for (int32_t id = 0; id < kPaletteSize; ++id) {
                if (has_palette_colour(r.r, r.g, r.b, id)) found = id;
            }
        }
        return found;
    }
    // Word row n's style, read from its face colour (4 and 5 share one).
    static int32_t style_of(int32_t n) {
        sketch_layout_choice_row(n);
        int32_t face = colour_at(ui_rect_x_get() + 172, ui_rect_y_get() + 42);
        for (int32_t style : {0, 1, 2, 3, 5}) {
            if (ui_button_face_colour(style) == face) return style;
        }
        return -1;
    }
    static std::vector<int32_t> styles() {
        std::vector<int32_t> out;
        for (int32_t n = 0; n < 6; ++n) out.push_back(style_of(n));
        return out;
    }
    // Texts drawn in the header strip (568, 146, 520, 52), in order.
    static std::vector<std::string> header() {
        std::vector<std::string> out;
        for (const EmittedText &t : texts()) {
            if (!t.text.empty() && t.x >= 568 && t.x < 1088 && t.y >= 140 && t.y < 198) out.push_back(t.text);
        }
        return out;
    }
    // The texts whose top-left lies in the box, joined (numbers are drawn a
    // digit at a time).
    static std::string text_in(float x, float y, float w, float h) {
        std::string out;
        for (const EmittedText &t : texts()) {
            if (t.x >= x && t.x < x + w && t.y >= y && t.y < y + h) out += t.text;
        }
        return out;
    }
    // The colour of the badge's dot (its only whole disc), -1 when none.
    static int32_t header_dot() {
        for (const EmittedSprite &s : sprites()) {
            float cx = s.f[0] + s.f[2] * 0.5f, cy = s.f[1] + s.f[3] * 0.5f;
            if (s.sprite == kDiscsSprite && s.f[5] == 640.0f && cx > 580 && cx < 610 && cy > 160 && cy < 185) {
                return static_cast<int32_t>(s.f[4] / 160);
            }
        }
        return -1;
    }
};

// The grid's right edge is outside, a tenth short of it is column 31; the
// rows' gaps and right edges are outside too.
TEST_F(SketchGuessScreen, HitTestsAtTheEdges) {
    EXPECT_EQ(sketch_hit_canvas(1432, 300), -1);
    EXPECT_EQ(sketch_hit_canvas(1431.9f, 204), 31);
    EXPECT_EQ(sketch_hit_canvas(568, 204), 0);
    EXPECT_EQ(sketch_hit_canvas(567.9f, 300), -1);
    EXPECT_EQ(sketch_hit_canvas(600, 203.9f), -1);
    EXPECT_EQ(sketch_hit_canvas(1431.9f, 851.9f), 767);
    EXPECT_EQ(sketch_hit_canvas(600, 852), -1);
    EXPECT_EQ(sketch_hit_canvas(568 + 27 * 5 + 26.9f, 204 + 27 * 2), 5 + 64);

    EXPECT_EQ(sketch_guess_choice_hit_test(1588, 236), 0);
    EXPECT_EQ(sketch_guess_choice_hit_test(1931.9f, 319.9f), 0);
    EXPECT_EQ(sketch_guess_choice_hit_test(1932, 300), -1);
    EXPECT_EQ(sketch_guess_choice_hit_test(1700, 320), -1);  // between rows 0 and 1
    EXPECT_EQ(sketch_guess_choice_hit_test(1700, 338), 1);
    EXPECT_EQ(sketch_guess_choice_hit_test(1700, 746 + 83.9f), 5);
    EXPECT_EQ(sketch_guess_choice_hit_test(1700, 830), -1);
    EXPECT_EQ(sketch_guess_choice_hit_test(1000, 500), -1);  // the grid
}

// A disc per point; two points 10 cells (270 units) apart on one stroke are
// joined by 54 discs, a stroke start by none.
TEST_F(SketchGuessScreen, StrokeDiscs) {
    points({{100, 1}, {110, 0}});
    render();
    std::vector<Disc> joined = discs(0, 9);
    ASSERT_EQ(joined.size(), 2u + 54u);
    float cx = 568 + 4 * 27 + 13.5f, cy = 204 + 3 * 27 + 13.5f;  // cell 100: column 4, row 3
    EXPECT_NEAR(joined[0].x, cx, 1e-3);
    EXPECT_NEAR(joined[0].y, cy, 1e-3);
    EXPECT_NEAR(joined[1].x, cx + 270.0f, 1e-3);
    EXPECT_NEAR(joined[2].x, cx + 270.0f / 55.0f, 1e-3);  // the first between them
    EXPECT_NEAR(joined[55].x, cx + 270.0f * 54 / 55, 1e-3);
    for (const Disc &d : joined) EXPECT_NEAR(d.y, cy, 1e-3);

    points({{100, 1}, {110, 1}, {111, 0}});
    render();
    EXPECT_EQ(discs(0, 9).size(), 3u + 5u);  // 27 units: n = 6, five between
}

// The header strip by stage and scene, and the words' styles with it.
TEST_F(SketchGuessScreen, HeaderAndWordRows) {
    struct Case {
        const char *name;
        int32_t stage, target_phase, pending, phase, artist, correct, own, guessed_mask;
        std::vector<std::string> header;
        int32_t dot;
        std::vector<int32_t> styles;
    };
    const Case cases[] = {
        {"watching", 0, 1, -1, 1, 1, -1, -1, 0, {"Watch and guess"}, 3, {1, 1, 1, 1, 1, 1}},
        {"checking", 1, 1, 4, 1, 1, -1, -1, 0, {"Checking..."}, 5, {1, 1, 1, 1, 0, 1}},
        {"locked in before the reveal", 2, 1, 4, 1, 1, -1, 4, 1, {"Locked in"}, 6, {5, 5, 5, 5, 0, 5}},
        {"wrong at the reveal", 2, 2, 4, 1, 1, -1, 4, 1, {"Not quite - try again"}, 3, {5, 5, 5, 5, 3, 5}},
        {"right at the reveal", 3, 2, 2, 1, 1, -1, 2, 1, {"Got it!"}, 6, {5, 5, 2, 5, 5, 5}},
        {"scores counting", 5, 2, -1, 2, 1, 2, 2, 1, {"Got it!"}, 6, {5, 5, 2, 5, 5, 5}},
        {"scores counting, guessed wrong", 5, 2, -1, 2, 1, 2, 4, 1, {"It was", "Fish"}, -1, {5, 5, 2, 5, 5, 5}},
        {"scores counting, the host drew", 5, 2, -1, 2, 0, 2, -1, 0, {"It was", "Fish"}, -1, {5, 5, 2, 5, 5, 5}},
        {"guessed", 0, 1, -1, 1, 1, -1, 3, 1, {"Watch and guess"}, 3, {5, 5, 5, 0, 5, 5}},
        {"the word shown", 0, 2, -1, 2, 1, 2, 3, 1, {"It was", "Fish"}, -1, {5, 5, 2, 5, 5, 5}},
        {"the host draws", 0, 1, -1, 1, 0, 2, -1, 0, {"Draw a", "Fish"}, -1, {5, 5, 0, 5, 5, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sketch_present_stage = c.stage;
        sketch_present_target_phase = c.target_phase;
        sketch_present_pending_choice = c.pending;
        sketch_scene_phase = c.phase, sketch_scene_artist = c.artist, sketch_scene_correct_choice = c.correct;
        sketch_scene_own_guess = c.own, sketch_scene_guessed_mask = c.guessed_mask;
        render();
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(header_dot(), c.dot);
        EXPECT_EQ(styles(), c.styles);
    }
    // The words of group 1 down the rows.
    sketch_scene_group = 1;
    render();
    std::vector<std::string> words;
    for (const EmittedText &t : texts()) {
        if (t.x >= 1588 && t.x < 1932 && t.y >= 236 && t.y < 830) words.push_back(t.text);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"House", "Tree", "Boat", "Rocket", "Pizza", "Bicycle"}));
}

// The host artist sees its ink right of the word, as a phone's artist does:
// "Ink", the points left and "left"; with none left the strip says the
// picture is done. A guesser has no ink.
TEST_F(SketchGuessScreen, TheHostArtistSeesItsInk) {
    struct Case {
        const char *name;
        int32_t artist, points;
        std::vector<std::string> header;
        std::string meter;
    };
    const Case cases[] = {
        {"a fresh round", 0, 0, {"Draw a", "Fish"}, "Ink78left"},
        {"one point left", 0, 77, {"Draw a", "Fish"}, "Ink1left"},
        {"out of ink", 0, 78, {"Out of ink: the picture is done"}, ""},
        {"a guesser", 1, 78, {"Watch and guess"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sketch_scene_artist = c.artist;
        sketch_scene_correct_choice = c.artist == 0 ? 2 : -1;
        sketch_scene_point_count = c.points;
        render();
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(text_in(1104, 140, 328, 58), c.meter);
    }
    sketch_scene_artist = 0, sketch_scene_correct_choice = 2, sketch_scene_point_count = 78;
    render();
    EXPECT_EQ(header_dot(), 3);
}

// A seat row for each playing seat in seat order, with no gaps; the artist
// has the pencil while drawing, a seat that has guessed the check disc; the
// round and timer boxes below.
TEST_F(SketchGuessScreen, SeatRowsRoundAndTimer) {
    sketch_scene_active_mask = 0b101001;  // seats 0, 3, 5
    sketch_scene_artist = 3, sketch_scene_guessed_mask = 0b100000;
    sketch_scene_scores[5] = 7;
    render();
    std::vector<std::pair<std::string, float>> labels;
    for (const EmittedText &t : texts()) {
        if (t.x >= 68 && t.x < 412 && t.y >= 236 && t.y < 548 && !t.text.empty()) labels.push_back({t.text, t.y});
    }
    ASSERT_EQ(labels.size(), 6u);  // three names, three scores
    EXPECT_EQ(labels[0].first, "You");
    EXPECT_EQ(labels[2].first, "Mint");
    EXPECT_EQ(labels[4].first, "Green");
    EXPECT_EQ(labels[5].first, "7");
    EXPECT_LT(labels[4].second, 236 + 104 * 2 + 88);
    EXPECT_GE(labels[4].second, 236 + 104 * 2);

    int32_t pencils = 0;
    for (const EmittedSprite &s : sprites()) {
        if (s.sprite != kSketchArtSprite) continue;
        ++pencils;
        EXPECT_FLOAT_EQ(s.f[0], 412 - 140);
        EXPECT_FLOAT_EQ(s.f[1], 236 + 104 + 18);  // row 1, seat 3's
        EXPECT_FLOAT_EQ(s.f[2], 52);
        EXPECT_FLOAT_EQ(s.f[4], 0);  // cell 0
    }
    EXPECT_EQ(pencils, 1);
    std::vector<Disc> checks = discs(6, 22);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_NEAR(checks[0].x, 412 - 110, 1e-3);
    EXPECT_NEAR(checks[0].y, 236 + 208 + 44, 1e-3);  // row 2, seat 5's

    EXPECT_EQ(text_in(68, 568, 344, 110), "Round1/3");
    EXPECT_EQ(text_in(68, 698, 344, 150), "17");

    // Revealed: no pencil, no check.
    sketch_scene_phase = 2;
    render();
    for (const EmittedSprite &s : sprites()) EXPECT_NE(s.sprite, kSketchArtSprite);
    EXPECT_TRUE(discs(6, 22).empty());
}

// Eight players do not fit the kit's rows above the round box: the rows
// share the panel above one shorter row that holds the round and the timer.
TEST_F(SketchGuessScreen, EightPlayersFitThePanel) {
    sketch_scene_active_mask = 0xff, sketch_scene_active_count = 8, sketch_scene_total_rounds = 8;
    render();
    float lowest_name = 0;
    for (const EmittedText &t : texts()) {
        if (t.text == "Orange") lowest_name = t.y;
    }
    EXPECT_GT(lowest_name, 600);
    EXPECT_LT(lowest_name, 742);
    EXPECT_EQ(text_in(68, 758, 164, 90), "1/8");
    EXPECT_EQ(text_in(248, 758, 164, 90), "17");
}

// A full room of eight: no two texts of the screen overlap while guessing,
// with a departed seat, and in the reveal.
TEST_F(SketchGuessScreen, EightSeatsTextsNeverOverlap) {
    sketch_scene_active_mask = 0xff, sketch_scene_active_count = 8, sketch_scene_total_rounds = 8;
    for (int32_t s = 0; s < 8; ++s) sketch_scene_scores[s] = 10 * s;
    session::seats::assigned[4] = 1;
    session::seats::connected[4] = 0;
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "guessing";
    sketch_scene_phase = 2, sketch_scene_correct_choice = 2;
    render();
    EXPECT_EQ(overlapping_texts(), std::vector<std::string>{}) << "the reveal";
}

}  // namespace
}  // namespace guest_test
