// Kit text: the font ladder and fitting, alignment in a box, shadows, and
// integers drawn digit by digit (including the one value whose negation
// does not fit), measured in the program's real fonts.
#include <gtest/gtest.h>

#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/text.h"
#include "kit_fixture.h"

namespace guest_test {
namespace {

class KitText : public KitTest {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the check is needed to
    // keep the fonts from being loaded into a fixture that is not ready.
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        load_kit_fonts();
    }
    // Ends each drawn string with a bar, so that 10 drawn as two glyphs, "1|0|", differs from one
    // drawn as a single string, "10|".
    static std::string joined(const std::vector<EmittedText> &ts) {
        std::string s;
        for (const EmittedText &t : ts) s += t.text + "|";
        return s;
    }
    // Each glyph starts where the one before it ends, at the same top.
    static void expect_side_by_side(const std::vector<EmittedText> &ts, int32_t font, float x0) {
        // Follows the pen from x0, adding each string's measured width. With an empty list the
        // loop does not run, so front() is never called on it.
        float x = x0;
        for (const EmittedText &t : ts) {
            EXPECT_FLOAT_EQ(t.x, x) << t.text;
            EXPECT_EQ(t.y, ts.front().y) << t.text;
            x += guest_measure_text(font, talvex::fnv1a(t.text));
        }
    }
};

TEST_F(KitText, FontLadder) {
    using namespace kit::fonts;
    EXPECT_EQ(kit_font_size(small), 30.0f);
    EXPECT_EQ(kit_font_size(body), 38.0f);
    EXPECT_EQ(kit_font_size(label), 40.0f);
    EXPECT_EQ(kit_font_size(heading), 54.0f);
    EXPECT_EQ(kit_font_size(title), 88.0f);
    // An unknown font counts as body size, yet steps down straight to small, as -4 shows below.
    EXPECT_EQ(kit_font_size(0), 38.0f);
    int32_t f = title;
    const int32_t expected[] = {heading, label, body, small, small};
    // Each step starts from the font the previous one returned; the repeated small at the end
    // shows that the ladder stops there.
    for (int32_t want : expected) EXPECT_EQ(f = kit_font_step_down(f), want);
    EXPECT_EQ(kit_font_step_down(-4), small);
}

TEST_F(KitText, FittingStepsDownAtMostFourTimes) {
    using namespace kit::fonts;
    uint32_t key = guest::text_key("Open seat");
    // Used below as a box width that heading fills exactly, so a width equal to the box must count
    // as fitting. The assertion after it makes sure title is too wide, without which no step down
    // would be tested.
    float in_heading = ui_measure_text(heading, key);
    ASSERT_GT(ui_measure_text(title, key), in_heading);
    // Small is returned even when it does not fit, so the caller may still draw text wider than
    // its box.
    EXPECT_EQ(ui_fit_font(title, key, 1), small);  // fits nowhere
    EXPECT_EQ(ui_fit_font(small, key, 1), small);
    EXPECT_EQ(ui_fit_font(title, key, in_heading), heading);
    EXPECT_EQ(ui_fit_font(title, key, 5000), title);
    EXPECT_EQ(ui_measure_text(0, key), 0.0f);
    EXPECT_EQ(ui_measure_text(-1, key), 0.0f);

    ui_draw_text_fitted(title, key, 100, 50, in_heading, 100, kAlignEnd, 3);
    std::vector<EmittedText> ts = texts();
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_EQ(ts[0].font, heading);
    EXPECT_FLOAT_EQ(ts[0].x, 100);  // end-aligned, exactly as wide as the box
    EXPECT_FLOAT_EQ(ts[0].y, 50 + (100 - 54) * 0.5f);
    EXPECT_TRUE(has_palette_colour(ts[0].r, ts[0].g, ts[0].b, 3));
}

TEST_F(KitText, AlignedShadowedAndMissingFonts) {
    int32_t body = kit::fonts::body;
    uint32_t key = guest::text_key("Blue");
    float width = ui_measure_text(body, key);
    // The 38-high line is centred in 100 at (100 - 38) / 2 = 31, with the shadow at 35. The shadow
    // is emitted first so that the text covers it.
    ui_draw_text_aligned_shadow(body, key, 0, 0, 300, 100, kAlignCentre, 4);
    ui_draw_text_palette(0, key, 1, 1, 4);  // a missing font draws nothing
    ui_draw_text_centred(-2, key, 0, 0, 10, 10, 4);
    std::vector<EmittedText> ts = texts();
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_FLOAT_EQ(ts[0].x, (300 - width) * 0.5f);
    EXPECT_FLOAT_EQ(ts[0].y, 31 + 4);  // shadow 4 lower, colour 0 at 0.9
    EXPECT_TRUE(has_palette_colour(ts[0].r, ts[0].g, ts[0].b, 0));
    EXPECT_FLOAT_EQ(ts[0].a, 0.9f);
    EXPECT_FLOAT_EQ(ts[1].y, 31);
    EXPECT_EQ(ts[1].x, ts[0].x);
    EXPECT_TRUE(has_palette_colour(ts[1].r, ts[1].g, ts[1].b, 4));
    EXPECT_EQ(ts[1].a, 1.0f);
}

TEST_F(KitText, Integers) {
    int32_t f = kit::fonts::label;
    struct Case {
        int32_t value;
        const char *glyphs;
    } cases[] = {
        {-305, "-|3|0|5|"},
        {0, "0|"},
        {7, "7|"},
        {1000000000, "1|0|0|0|0|0|0|0|0|0|"},
        {INT32_MAX, "2|1|4|7|4|8|3|6|4|7|"},
        {INT32_MIN, "-|2|1|4|7|4|8|3|6|4|8|"},
    };
    for (const Case &c : cases) {
        // Clears the previous case's commands, so texts() holds the glyphs of this number alone.
        gfx_reset_commands();
        gfx_frame_begin();
        // Returns the pen position after the last glyph, which lets a caller go on drawing from
        // there. INT32_MIN has to print its ten digits without being negated in int32, where
        // 2147483648 does not fit.
        float end = ui_draw_integer(f, c.value, 10, 20, 1);
        std::vector<EmittedText> ts = texts();
        EXPECT_EQ(joined(ts), c.glyphs) << c.value;
        expect_side_by_side(ts, f, 10);
        EXPECT_FLOAT_EQ(end, 10 + ui_number_text_width(f, c.value)) << c.value;
    }
    EXPECT_EQ(ui_digit_count(1000000000), 10);
    // The count leaves out the minus sign, so a width has to add it separately.
    EXPECT_EQ(ui_digit_count(-7), 1);
    EXPECT_EQ(ui_digit_count(INT32_MIN), 10);
    EXPECT_EQ(ui_digit_count(999), 3);
    EXPECT_EQ(int_pow10(0), 1);
    EXPECT_EQ(int_pow10(-3), 1);
    EXPECT_EQ(int_pow10(9), 1000000000);
    // A value outside 0 to 9 gives the key of "0" rather than a key with no text.
    EXPECT_EQ(ui_digit_key(10), guest::text_key("0"));
    EXPECT_EQ(ui_digit_key(-1), guest::text_key("0"));
    EXPECT_EQ(ui_digit_key(9), guest::text_key("9"));
    EXPECT_EQ(ui_number_text_width(0, 123), 0.0f);
}

TEST_F(KitText, NumbersAndPairsInABox) {
    int32_t f = kit::fonts::heading;
    // The pair is laid out as one run of number, slash and number. The box spans 100 to 500, so
    // end alignment starts the run at 500 - total and must finish at exactly 500.
    float total = ui_number_text_width(f, 3) + ui_measure_text(f, guest::text_key("/")) + ui_number_text_width(f, 10);
    float end = ui_draw_text_pair(f, 3, 10, 100, 0, 400, 60, kAlignEnd, 0);
    std::vector<EmittedText> ts = texts();
    EXPECT_EQ(joined(ts), "3|/|1|0|");
    expect_side_by_side(ts, f, 500 - total);
    EXPECT_FLOAT_EQ(end, 500);
    EXPECT_FLOAT_EQ(ts[0].y, 3);  // the 54 line box centred in 60

    gfx_reset_commands();
    gfx_frame_begin();
    float width = ui_number_text_width(f, -42);
    // The width includes the minus sign, so the sign is centred together with the digits, and the
    // returned end is the start plus that whole width.
    EXPECT_FLOAT_EQ(ui_draw_number(f, -42, 0, 0, 200, 54, kAlignCentre, 0), (200 - width) * 0.5f + width);
    EXPECT_EQ(joined(texts()), "-|4|2|");
}

}  // namespace
}  // namespace guest_test
