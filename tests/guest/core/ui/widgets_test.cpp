// Widgets as the commands they emit: rounded rectangles as bands and corner
// pieces, buttons pressed and focused, badges, player cards and slots, the
// screen title and the modal dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "kit_fixture.h"

namespace guest_test {
namespace {

class Widgets : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
    }
    // Source cell of a disc-atlas instance.
    static int32_t disc_cell(const EmittedSprite &s) {
        return static_cast<int32_t>(s.f[5] / 160) * 16 + static_cast<int32_t>(s.f[4] / 160);
    }
    static int32_t icon_cell(const EmittedSprite &s) {
        return static_cast<int32_t>(s.f[5] / 128) * 16 + static_cast<int32_t>(s.f[4] / 128);
    }
    static std::vector<int32_t> icon_cells() {
        std::vector<int32_t> cells;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite == 2) cells.push_back(icon_cell(s));
        }
        return cells;
    }
};

TEST_F(Widgets, RoundedRectangles) {
    ui_draw_rounded_rect(10, 20, 100, 20, 30, 3, 1);  // radius clamps to 10
    // Opaque, a column between the corners from top to bottom and a band
    // across between them, overlapping: no two pieces only meet.
    std::vector<EmittedRect> r = rects();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FLOAT_EQ(r[0].x, 19.25f);  // e = 1.125 * 10 - 2
    EXPECT_FLOAT_EQ(r[0].w, 81.5f);
    EXPECT_FLOAT_EQ(r[0].y, 20);
    EXPECT_FLOAT_EQ(r[0].h, 20);
    EXPECT_FLOAT_EQ(r[1].x, 10);
    EXPECT_FLOAT_EQ(r[1].y, 29.25f);
    EXPECT_FLOAT_EQ(r[1].h, 1.5f);
    EXPECT_FLOAT_EQ(r[1].a, 1);
    EXPECT_TRUE(has_palette_colour(r[1].r, r[1].g, r[1].b, 3));
    std::vector<EmittedSprite> s = sprites();
    ASSERT_EQ(s.size(), 4u);
    const int32_t cells[] = {6, 7, 22, 23};  // corners 0 to 3 of colour 3
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(disc_cell(s[k]), cells[k]) << k;
        EXPECT_FLOAT_EQ(s[k].f[2], 12.5f) << k;  // 1.25 r
        EXPECT_EQ(s[k].colour, -1) << k;
    }
    EXPECT_FLOAT_EQ(s[3].f[0], 110 - 11.25f);

    // Translucent, the pieces tile the shape edge to edge: bands between the
    // corners' r x r squares, each corner only its quarter disc (the middle
    // 128 x 128 of its 160 cell).
    new_frame();
    ui_draw_rounded_rect(10, 20, 100, 50, 12, 3, 0.5f);
    r = rects();
    ASSERT_EQ(r.size(), 3u);
    const float bands[3][4] = {{22, 20, 76, 12}, {22, 58, 76, 12}, {10, 32, 100, 26}};
    for (int n = 0; n < 3; ++n) {
        EXPECT_FLOAT_EQ(r[n].x, bands[n][0]) << n;
        EXPECT_FLOAT_EQ(r[n].y, bands[n][1]) << n;
        EXPECT_FLOAT_EQ(r[n].w, bands[n][2]) << n;
        EXPECT_FLOAT_EQ(r[n].h, bands[n][3]) << n;
        EXPECT_FLOAT_EQ(r[n].a, 0.5f) << n;
    }
    s = sprites();
    ASSERT_EQ(s.size(), 4u);
    const float corners[4][2] = {{10, 20}, {98, 20}, {10, 58}, {98, 58}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(disc_cell(s[k]), cells[k]) << k;
        EXPECT_FLOAT_EQ(s[k].f[0], corners[k][0]) << k;
        EXPECT_FLOAT_EQ(s[k].f[1], corners[k][1]) << k;
        EXPECT_FLOAT_EQ(s[k].f[2], 12) << k;
        EXPECT_FLOAT_EQ(s[k].f[3], 12) << k;
        EXPECT_FLOAT_EQ(std::fmod(s[k].f[4], 160), 16) << k;
        EXPECT_FLOAT_EQ(std::fmod(s[k].f[5], 160), 16) << k;
        EXPECT_FLOAT_EQ(s[k].f[6], 128) << k;
        EXPECT_FLOAT_EQ(s[k].f[7], 128) << k;
        EXPECT_EQ(s[k].colour, 127 - 256) << k;
    }

    new_frame();
    ui_draw_rounded_rect(0, 0, 50, 50, 1.5f, 1, 1);  // a plain rectangle
    ui_draw_rounded_rect(0, 0, 0, 50, 10, 1, 1);     // nothing
    ui_draw_styled_panel(0, 0, 10, -1, 1, 1);
    EXPECT_EQ(rects().size(), 1u);
    EXPECT_TRUE(sprites().empty());
}

TEST_F(Widgets, Buttons) {
    // Focused: a colour-2 ring 8 outside, 24 taller, radius 0.32 h + 8.
    EXPECT_EQ(ui_draw_button(100, 100, 200, 60, 0, 0, 1), 100.0f);
    std::vector<EmittedRect> r = rects();
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(has_palette_colour(r[0].r, r[0].g, r[0].b, 2));
    std::vector<EmittedSprite> s = sprites();
    EXPECT_FLOAT_EQ(s[0].f[0], 92 - 27.2f * 0.125f);  // top-left corner piece of the ring
    EXPECT_FLOAT_EQ(s[0].f[2], 1.25f * 27.2f);
    EXPECT_FLOAT_EQ(s[3].f[1], 92 + 84 - 27.2f * 1.125f);  // bottom-right: the ring is 84 high

    struct Case {
        int32_t type, pressed;
        float top;
        int32_t face;
        bool stripe;
    } cases[] = {
        {0, 1, 106, 5, true}, {4, 1, 100, 1, false}, {5, 0, 100, 1, false}, {3, 0, 100, 3, true}, {1, 1, 106, 4, true},
    };
    for (const Case &c : cases) {
        new_frame();
        EXPECT_EQ(ui_draw_button(100, 100, 200, 60, c.type, c.pressed, 0), c.top) << c.type;
        r = rects();
        // shadow, base and face, a column and a band each, and perhaps the
        // stripe: a translucent pill, whose two bands meet in its middle
        ASSERT_EQ(r.size(), c.stripe ? 8u : 6u) << c.type;
        EXPECT_FLOAT_EQ(r[1].y, 108 + 19.6f) << "shadow 8 lower";
        EXPECT_FLOAT_EQ(r[2].y, c.top) << c.type;
        EXPECT_TRUE(has_palette_colour(r[4].r, r[4].g, r[4].b, c.face)) << c.type;
        if (c.stripe) {
            EXPECT_FLOAT_EQ(r[6].y, c.top + 12) << c.type;
        }
    }

    // A text button's label follows the pressed face.
    load_kit_fonts();
    new_frame();
    ui_draw_text_button(kit::fonts::label, 0, 0, 300, 100, guest::text_key("Blue"), 4, 0, 0);
    ui_draw_text_in_box(kit::fonts::label, 0, 200, 300, 100, guest::text_key("Blue"), 0, 1, 0);
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[0].y, 30);
    EXPECT_TRUE(has_palette_colour(t[0].r, t[0].g, t[0].b, 7));
    EXPECT_FLOAT_EQ(t[1].y, 236);
    EXPECT_TRUE(has_palette_colour(t[1].r, t[1].g, t[1].b, 0));
}

TEST_F(Widgets, IconButtonsChipsAndBadges) {
    load_kit_fonts();
    ui_draw_icon_button(40, 12, 88, 0, 1, 1);
    ui_draw_labelled_chip(kit::fonts::label, 0, 0, 400, 80, 3, guest::text_key("Red"), 5, 0, 0);
    EXPECT_EQ(icon_cells(), (std::vector<int32_t>{0, 19}));  // type 5 takes the second variant
    std::vector<EmittedSprite> s = sprites();
    EXPECT_FLOAT_EQ(s[0].f[1], 12 + 44 + 8 - 44 * 160.0f / 158);  // shadow disc 8 lower
    EXPECT_FLOAT_EQ(s[1].f[1], 18 + 44 - 44 * 160.0f / 158);      // face 6 lower when pressed

    struct Case {
        int32_t pill, text;
    } cases[] = {{3, 4}, {5, 0}};
    for (const Case &c : cases) {
        new_frame();
        ui_draw_badge(kit::fonts::small, 0, 0, 300, 60, guest::text_key("Gold"), 11, c.pill);
        std::vector<EmittedText> t = texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_FLOAT_EQ(t[0].x, 60);
        EXPECT_TRUE(has_palette_colour(t[0].r, t[0].g, t[0].b, c.text)) << c.pill;
    }
}

TEST_F(Widgets, PlayerCards) {
    load_kit_fonts();
    game_shell_state::viewer_seat = 2;
    ui_practice_mode = 1;
    ui_draw_seat_card(0, 5, guest::text_key("Ready"), 1);
    ui_draw_seat_card(1, 2, guest::text_key("Ready"), 0);
    EXPECT_EQ(icon_cells(), (std::vector<int32_t>{7, 6}));  // a bot, then the viewer
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "Bot");
    EXPECT_EQ(t[2].text, "You");
    EXPECT_TRUE(has_palette_colour(t[0].r, t[0].g, t[0].b, 4));
    EXPECT_TRUE(has_palette_colour(t[2].r, t[2].g, t[2].b, 0));
    EXPECT_EQ(t[3].font, kit::fonts::heading);
    // The focus ring of the first card is colour 5, 6 outside the row at
    // (68, 236): a pill of radius 50, one column from its top to its bottom
    // (no halves meeting in its middle) and no band across, then the card's
    // own pill.
    std::vector<EmittedRect> r = rects();
    EXPECT_TRUE(has_palette_colour(r[0].r, r[0].g, r[0].b, 5));
    EXPECT_FLOAT_EQ(r[0].x, 62 + 54.25f);
    EXPECT_FLOAT_EQ(r[0].y, 230);
    EXPECT_FLOAT_EQ(r[0].h, 100);
    EXPECT_FLOAT_EQ(r[1].y, 236);

    new_frame();
    ui_draw_seat_card_heading(0, 3, 42, 0);
    t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].text, "");  // the empty status
    EXPECT_EQ(t[2].text + t[3].text, "42");
    EXPECT_TRUE(has_palette_colour(t[2].r, t[2].g, t[2].b, 4));
}

// A seat held for a phone that has gone: its card is dimmed and reads
// "Offline" under the name, clear of the card's right part where games draw
// their numbers; its lobby tile reads "Reconnecting", never "Open seat".
TEST_F(Widgets, DepartedSeats) {
    load_kit_fonts();
    game_shell_state::viewer_seat = 0;
    session::seats::assigned[3] = 1;
    EXPECT_EQ(ui_seat_departed(3), 1);
    EXPECT_EQ(ui_seat_departed(4), 0);
    EXPECT_EQ(ui_seat_departed(-1), 0);
    EXPECT_EQ(ui_seat_departed(8), 0);
    ui_draw_seat_card(0, 3, guest::text_key("Ready"), 0);
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "Offline");
    EXPECT_GT(t[1].y, t[0].y);
    EXPECT_LE(t[1].x + ui_measure_text(t[1].font, guest::text_key("Offline")), ui_rect_x + ui_rect_w * 0.72f);
    std::vector<EmittedRect> r = rects();
    EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const EmittedRect &e) { return e.a == 0.5f; }));  // dimmed

    new_frame();
    ui_draw_player_tile(3, kSeatTileHeld);
    t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Reconnecting");
    session::seats::connected[3] = 1;
    EXPECT_EQ(ui_seat_departed(3), 0);
}

// A phone that dropped during a game, within its reconnect grace: its card
// is dimmed and reads "Reconnecting" under the name, in the place of
// "Offline", and so does a badge's tag; once the grace has run out,
// "Offline".
TEST_F(Widgets, ReconnectingSeats) {
    load_kit_fonts();
    game_shell_state::viewer_seat = 0;
    selected_game = 6;
    session::seats::assigned[3] = 1;
    session::seats::grace_ticks[3] = 100;
    EXPECT_EQ(ui_seat_reconnecting(3), 1);
    EXPECT_EQ(ui_seat_away_key(3), guest::text_key("Reconnecting"));
    EXPECT_EQ(ui_seat_away_key(4), 0u);
    ui_draw_seat_card(0, 3, guest::text_key("Ready"), 0);
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "Reconnecting");
    EXPECT_GT(t[1].y, t[0].y);
    // Longer than "Offline": it runs on over the tick a dropped seat's card
    // does not show, short of the score's two digits.
    EXPECT_LE(t[1].x + ui_measure_text(t[1].font, guest::text_key("Reconnecting")), ui_rect_x + ui_rect_w * 0.8f);
    std::vector<EmittedRect> r = rects();
    EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const EmittedRect &e) { return e.a == 0.5f; }));  // dimmed

    new_frame();
    ui_draw_away_tag(100, 100, 132, 44, ui_seat_away_key(3));
    t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Reconnecting");

    session::seats::grace_ticks[3] = 0;
    EXPECT_EQ(ui_seat_reconnecting(3), 0);
    EXPECT_EQ(ui_seat_away_key(3), guest::text_key("Offline"));
    session::seats::connected[3] = 1;
    EXPECT_EQ(ui_seat_away_key(3), 0u);
}

TEST_F(Widgets, PlayerSlots) {
    load_kit_fonts();
    std::vector<std::string> labels;
    for (int32_t n = 0; n < 8; ++n) {
        new_frame();
        ui_draw_player_slot(n, 3);
        std::vector<EmittedText> t = texts();
        std::string label;
        for (const EmittedText &e : t) label += e.text + " ";
        labels.push_back(label);
        if (n == 5) {
            EXPECT_FLOAT_EQ(ui_rect_x, 1023);
            EXPECT_FLOAT_EQ(ui_rect_y, 611);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"You (host) ", "Red ", "Gold ", "Open seat 4 ", "Open seat 5 ",
                                                "Open seat 6 ", "Open seat 7 ", "Open seat 8 "}));
    new_frame();
    ui_draw_player_list(1, 99);  // the count clamps to 8
    EXPECT_EQ(icon_cells(), (std::vector<int32_t>{6}));
    new_frame();
    ui_draw_player_slot(0, -4);
    EXPECT_EQ(texts()[0].text, "Open seat");
}

TEST_F(Widgets, TitleHeadingsAndDialog) {
    load_kit_fonts();
    ui_draw_screen_title(guest::text_key("Pick a game"), 0);
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[1].x, 40);
    EXPECT_FLOAT_EQ(t[1].y, 26);  // the heading's 54 centred in 106
    EXPECT_TRUE(sprites().empty());

    new_frame();
    ui_draw_modal_dialog(guest::text_key("Blue"), guest::text_key("Red"), 5, 12);
    std::vector<EmittedRect> r = rects();
    EXPECT_FLOAT_EQ(r[0].a, 0.72f);  // the dim first
    t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].font, kit::fonts::heading);
    EXPECT_FLOAT_EQ(t[0].y, 170 + 80 + (96 - 54) * 0.5f);
    EXPECT_FLOAT_EQ(t[1].y, 170 + 80 + 108 + (60 - 38) * 0.5f);
    EXPECT_EQ(icon_cells(), (std::vector<int32_t>{5}));
    EXPECT_EQ(ui_stack_depth, 0);

    new_frame();
    kit_draw_numbered_step(2, guest::text_key("Blue"), 100, 100, 600);
    kit_draw_text_block(0, 0, 600, 80, guest::text_key("Red"), 3, 10);
    t = texts();
    std::string all;
    for (const EmittedText &e : t) all += e.text;
    EXPECT_EQ(all, "3BlueRed3/10");
    EXPECT_FLOAT_EQ(t[0].y, 100 + 192 + 14 + 6);  // step 2 is 192 lower; label 40 in 52
}


// An icon pill keeps its icon while the label fits beside it; a label too
// wide for that even in the smallest font is drawn alone, inside the pill.
TEST_F(Widgets, IconPillsKeepTheirLabelInside) {
    load_kit_fonts();
    const uint32_t time = guest::text_key("10-20 min");
    kit_draw_icon_pill(0, 0, 320, 52, 14, time);
    EXPECT_EQ(icon_cells(), (std::vector<int32_t>{14}));
    ASSERT_EQ(texts().size(), 1u);

    new_frame();
    const float narrow = 154;  // a catalog tile's pill
    kit_draw_icon_pill(100, 0, narrow, 52, 14, time);
    EXPECT_TRUE(icon_cells().empty());
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 1u);
    const float width = ui_measure_text(t[0].font, time);
    EXPECT_GE(t[0].x, 100 + 8);
    EXPECT_LE(t[0].x + width, 100 + narrow - 8);
}

}  // namespace
}  // namespace guest_test
