// The design-canvas mappings, the layout engine's scopes and status bits,
// the page layouts and the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/guest_core_fixture.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/truncate.h"
#include "guest/guest_state.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

// An expected rectangle, written in the order x, y, width, height so the cases can give it as a
// plain brace list.
struct Rect {
    float x, y, w, h;
};

// Reads the engine's current-rectangle globals rather than a return value, so it must run straight
// after the layout call it checks, before another call overwrites them. The label tells apart the
// several checks within one test.
void expect_rect(const Rect &r, const char *what) {
    EXPECT_FLOAT_EQ(ui_rect_x, r.x) << what;
    EXPECT_FLOAT_EQ(ui_rect_y, r.y) << what;
    EXPECT_FLOAT_EQ(ui_rect_w, r.w) << what;
    EXPECT_FLOAT_EQ(ui_rect_h, r.h) << what;
}

class Layout : public GuestCoreTest {
protected:
    // Writes the display size into host lanes 50 and 51, then has the frame reader pick it up.
    // Without that read, the functions that take no size, such as ui_design_px, would still work
    // from the previous display.
    static void set_display(float w, float h) {
        host_f32[50] = w;
        host_f32[51] = h;
        host_frame_read();
    }
};

TEST_F(Layout, MappingsGuardedAndUnguarded) {
    // The scale is the smaller of w / 2000 and h / 900, and the offset centres what is left. At
    // 4000 x 900 that is min(2, 1) = 1 with (4000 - 2000) / 2 = 1000 on each side. A size that is
    // not positive gives scale 1. The design offsets then drop to 0, while the canvas offsets
    // still subtract: (-5 - 2000) / 2 = -1002.5.
    struct Case {
        float w, h, scale, design_x, design_y, canvas_x, canvas_y;
    } cases[] = {
        {4000, 900, 1.0f, 1000, 0, 1000, 0},  // bars left and right
        {1000, 900, 0.5f, 0, 225, 0, 225},    // bars above and below
        {0, 900, 1.0f, 0, 0, -1000, 0},       // the guarded offsets drop to 0
        {-5, -5, 1.0f, 0, 0, -1002.5f, -452.5f},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ui_design_scale(c.w, c.h), c.scale) << c.w;
        EXPECT_EQ(ui_canvas_scale(c.w, c.h), c.scale) << c.w;
        EXPECT_EQ(ui_design_offset_x(c.w, c.h), c.design_x) << c.w;
        EXPECT_EQ(ui_design_offset_y(c.w, c.h), c.design_y) << c.w;
        EXPECT_EQ(ui_canvas_offset_x(c.w, c.h), c.canvas_x) << c.w;
        EXPECT_EQ(ui_canvas_offset_y(c.w, c.h), c.canvas_y) << c.w;
        // Both directions agree with each other in each form.
        EXPECT_EQ(ui_logical_to_design_x(ui_design_to_logical_x(300, c.w, c.h), c.w, c.h), 300) << c.w;
        EXPECT_EQ(ui_logical_to_canvas_y(ui_canvas_to_logical_y(300, c.w, c.h), c.w, c.h), 300) << c.w;
    }
    // At 1000 x 900 the scale is 0.5 with no side bars, so 100 becomes 50. The unguarded form
    // below, with no display at all, keeps scale 1 and the offset of -1000, giving -900.
    EXPECT_EQ(ui_design_to_logical_x(100, 1000, 900), 50.0f);
    EXPECT_EQ(ui_canvas_to_logical_x(100, 0, 0), -900.0f);
    // At 4000 x 900 the canvas covers x from 1000 up to but not including 3000.
    EXPECT_EQ(ui_point_in_canvas(1000, 0, 4000, 900), 1);
    EXPECT_EQ(ui_point_in_canvas(3000, 0, 4000, 900), 0);  // right edge outside
    EXPECT_EQ(ui_point_in_canvas(999, 10, 4000, 900), 0);
}

TEST_F(Layout, DisplayScaleAndDesignPixels) {
    set_display(1000, 900);
    EXPECT_EQ(ui_current_design_scale(), 0.5f);
    // The bar above the canvas is 225 high here, so screen y 225 is design y 0.
    EXPECT_EQ(ui_screen_to_design_y(225), 0.0f);
    EXPECT_EQ(ui_screen_to_design_x(500), 1000.0f);
    EXPECT_EQ(ui_design_px(0), 1);
    EXPECT_EQ(ui_design_px(-3), 1);
    // 45 * 0.5 = 22.5, and the fraction is cut off, not rounded.
    EXPECT_EQ(ui_design_px(45), 22);
    EXPECT_EQ(ui_design_px(1), 1);  // 0.5 truncates to 0, raised to 1
    set_display(0, 0);
    EXPECT_EQ(ui_screen_to_design_x(40), 40.0f);  // guarded: no offset
    EXPECT_EQ(ui_design_px(45), 45);
    // A replayed lane can carry NaN or a huge size: the scale follows it and
    // the truncation stays defined.
    set_display(std::numeric_limits<float>::quiet_NaN(), 900);
    EXPECT_EQ(ui_design_px(45), 45);  // NaN is no positive size: scale 1
    // An infinite scale gives an infinite product, which truncates to INT32_MIN and is then raised
    // to the minimum of 1.
    set_display(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ui_design_px(45), 1);
    // Here the scale is finite, about 1.5e35, but 2000 times it is still far outside the int32
    // range, so the result is again 1.
    set_display(3e38f, 3e38f);
    EXPECT_EQ(ui_design_px(2000), 1);
}

// A plain C++ cast of a float outside the int32 range, or of NaN, is undefined, so such values
// must come back as INT32_MIN instead. -2^31 itself is in range and gives the same number by
// ordinary conversion.
TEST_F(Layout, TruncationIsDefinedForEveryFloat) {
    struct Case {
        float v;
        int32_t want;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {-2147483648.0f, INT32_MIN},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT32_MIN},
        {-3e9f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
    };
    for (const Case &c : cases) EXPECT_EQ(ui_truncate_to_i32(c.v), c.want) << c.v;
}

TEST_F(Layout, ScopesHandOutStrips) {
    // A column from the start, height 100, spacing 10.
    ui_layout_reset(0, 0, 2000, 900);
    ui_push_column(5, 20, 50, 100, 10, 0);
    ui_take(40);
    expect_rect({5, 20, 50, 40}, "first strip");
    // The spacing goes between strips: 20 + 40 + 10 = 70. The next strip starts at 70 + 40 + 10 =
    // 120, exactly the column's end, so even one more unit overruns.
    ui_take(40);
    expect_rect({5, 70, 50, 40}, "second strip");
    EXPECT_EQ(ui_status_value, 0);
    ui_take(1);
    expect_rect({5, 120, 50, 1}, "past the end, still handed out");
    EXPECT_EQ(ui_status_value, kLayoutOverrun);
    ui_pop();
    expect_rect({0, 0, 2000, 900}, "pop restores the parent");

    // A row from the end, width 300 at x 0.
    ui_layout_reset(0, 0, 2000, 900);
    // The last argument makes the row hand out strips from its far end: the first 100 units start
    // at 300 - 100 = 200, and the rest is 200 - 10 = 190 wide after the spacing.
    ui_push_row(0, 7, 300, 30, 10, 1);
    ui_take(100);
    expect_rect({200, 7, 100, 30}, "row from the end");
    ui_take_rest();
    expect_rect({0, 7, 190, 30}, "rest of the row");
    EXPECT_EQ(ui_status_value, 0);
    ui_take_rest_space();
    expect_rect({0, 7, 0, 0}, "rest taken twice");
    EXPECT_EQ(ui_status_value, kLayoutRestTwice);

    // A rest that ran negative, a negative take, a negative spacing.
    ui_layout_reset(0, 0, 2000, 900);
    ui_push_row(0, 0, 50, 10, -3, 0);
    EXPECT_EQ(ui_scope_spacing[0], 0.0f);
    // A negative take must not move the cursor back, so the 60 below still starts at 0. It
    // overruns the 50-wide row by 10, and the rest, which would be -10, becomes 0 at x 60.
    ui_take(-8);
    expect_rect({0, 0, 0, 10}, "negative length counts as 0");
    ui_take(60);
    ui_take_rest();
    expect_rect({60, 0, 0, 10}, "negative rest clamps to 0");
    EXPECT_EQ(ui_status_value, kLayoutNegativeSize + kLayoutOverrun);
}

TEST_F(Layout, StackLimitsAndMisuse) {
    ui_layout_reset(1, 2, 3, 4);
    // With no open scope the rectangle becomes zeros instead of keeping the one set by the reset.
    ui_take(10);
    expect_rect({0, 0, 0, 0}, "take with no scope");
    ui_pop_scope();
    EXPECT_EQ(ui_status_value, kLayoutNoScope);

    ui_layout_reset(0, 0, 100, 100);
    for (int i = 0; i < 32; ++i) ui_begin_column(0, 0);
    EXPECT_EQ(ui_stack_depth, 32);
    EXPECT_EQ(ui_status_value, 0);
    // A refused push is counted separately from the depth, so that the pop the caller will still
    // make for it does not close one of the 32 real scopes.
    ui_push_row(9, 9, 9, 9, 0, 0);  // the 33rd push
    EXPECT_EQ(ui_status_value, kLayoutStackFull);
    EXPECT_EQ(ui_scope_overflow_count, 1);
    expect_rect({9, 9, 9, 9}, "a refused push still sets the rectangle");
    // This take was meant for the refused scope. It gets zeros and must not use up space in the
    // 32nd scope, which is why the later take of 5 starts at y 0.
    ui_take_space(5);
    expect_rect({0, 0, 0, 0}, "take while pushes are outstanding");
    ui_pop();
    EXPECT_EQ(ui_scope_overflow_count, 0);
    EXPECT_EQ(ui_stack_depth, 32);
    ui_take(5);
    expect_rect({0, 0, 100, 5}, "the 32nd scope answers again");
    // Status bits stay set after the stack has recovered; a reset clears them.
    EXPECT_EQ(ui_status_value, kLayoutStackFull);

    // A depth restored from a state image that is out of range reads and
    // writes nothing outside the arrays.
    ui_layout_reset(0, 0, 10, 10);
    // The pop still lowers the depth by one, to 999, even though no scope array reaches that far.
    ui_stack_depth = 1000;
    ui_take(3);
    ui_pop();
    EXPECT_EQ(ui_stack_depth, 999);
    expect_rect({0, 0, 0, 0}, "an out-of-range scope reads zeros");
}

TEST_F(Layout, InsetsChildrenAndAspectFit) {
    ui_layout_reset(10, 10, 100, 50);
    // The insets run left, top, right, bottom: the width is 100 - 10 - 20 = 70 and the height 50 -
    // 5 - 5 = 40. In the next call 10 - 8 - 8 is negative, so the width becomes 0 while the height
    // keeps 10 - 8 = 2.
    ui_pad(10, 5, 20, 5);
    expect_rect({20, 15, 70, 40}, "insets");
    ui_pad_rect(0, 0, 10, 10, 8, 8, 8, 0);
    expect_rect({8, 8, 0, 2}, "width clamps");
    EXPECT_EQ(ui_status_value, kLayoutNegativeSize);

    ui_layout_reset(0, 0, 200, 100);
    ui_layout_child(50, 20, kAlignCentre, kAlignEnd);
    expect_rect({75, 80, 50, 20}, "child centred, at the bottom");
    // The width of -5 counts as 0 before the alignment, so the end position is exactly 200. The
    // unknown vertical alignment 7 acts as start, giving y 0.
    ui_place_child(0, 0, 200, 100, -5, 20, kAlignEnd, 7);
    expect_rect({200, 0, 0, 20}, "negative child width");

    // The box is 350 x 300, so 100 x 50 content could grow 3.5 times across or 6 times down.
    // Contain takes 3.5 and centres 350 x 175 at y 62.5; cover takes 6 and hangs 125 over each
    // side. Mode 3 cuts 3.5 to 3, but leaves a scale below 1 alone, since cutting 0.5 would make
    // the content vanish.
    struct Case {
        int32_t mode;
        float cw, ch;
        Rect want;
        int32_t status;
    } cases[] = {
        {0, 100, 50, {0, 0, 350, 300}, 0},              // stretch
        {1, 100, 50, {0, 62.5f, 350, 175}, 0},          // contain
        {2, 100, 50, {-125, 0, 600, 300}, 0},           // cover
        {3, 100, 50, {25, 75, 300, 150}, 0},            // contain, whole scale 3
        {3, 700, 350, {0, 62.5f, 350, 175}, 0},         // scale 0.5 stays
        {1, 0, 50, {0, 0, 0, 0}, kLayoutNegativeSize},  // no content size
    };
    for (const Case &c : cases) {
        ui_layout_reset(0, 0, 0, 0);
        ui_aspect_fit(0, 0, 350, 300, c.cw, c.ch, c.mode);
        expect_rect(c.want, "aspect fit");
        EXPECT_EQ(ui_status_value, c.status) << c.mode;
    }
}

TEST_F(Layout, PageLayouts) {
    // The columns fill the 1920-wide root panel with gaps of 24: 400 + 24 + 1072 + 24 + 400.
    // Player slots sit four to a row, 287 + 24 = 311 apart, so slot 7 is at 712 + 3 * 311 = 1645.
    struct Case {
        const char *name;
        void (*lay_out)();
        Rect want;
    } cases[] = {
        {"root panel", [] { ui_root_panel(); }, {40, 132, 1920, 744}},
        {"main column", [] { ui_layout_game_column(1); }, {464, 132, 1072, 744}},
        {"left column", [] { ui_layout_game_column(2); }, {40, 132, 400, 744}},
        {"right column", [] { ui_layout_game_column(3); }, {1560, 132, 400, 744}},
        {"right panel", [] { ui_begin_panel(3); }, {1588, 236, 344, 612}},
        {"standard part 1", [] { ui_layout_standard(1); }, {40, 232, 620, 644}},
        {"standard part 2", [] { ui_layout_standard(2); }, {684, 232, 1276, 644}},
        {"footer left", [] { ui_layout_footer_button(4); }, {68, 728, 270, 120}},
        {"footer right", [] { ui_layout_footer_right_button(); }, {362, 728, 270, 120}},
        {"main button", [] { ui_layout_main_button(); }, {780, 716, 440, 120}},
        {"side box", [] { ui_layout_side_box_250(); }, {1635, 598, 250, 250}},
        {"side row 1", [] { ui_layout_side_row(1, 60); }, {1588, 708, 344, 60}},
        {"left row 2", [] { ui_layout_left_row(2); }, {68, 444, 344, 88}},
        {"player slot 0", [] { ui_layout_player_slot(0); }, {712, 350, 287, 237}},
        {"player slot 5", [] { ui_layout_player_slot(5); }, {1023, 611, 287, 237}},
        {"player slot 7", [] { ui_layout_player_slot(7); }, {1645, 611, 287, 237}},
    };
    for (const Case &c : cases) {
        ui_layout_reset(1, 1, 1, 1);
        // Each page layout has to give its absolute position even with a foreign scope still open.
        ui_push_row(0, 0, 5, 5, 0, 0);  // whatever the previous screen left open
        c.lay_out();
        expect_rect(c.want, c.name);
        EXPECT_EQ(ui_status_value, 0) << c.name;
    }
}

TEST_F(Layout, HitTests) {
    // The left and top edges belong to a rectangle and the right and bottom edges do not, so
    // touching neighbours never both claim a point.
    EXPECT_EQ(ui_point_in_rect(10, 10, 20, 20, 10, 10), 1);
    EXPECT_EQ(ui_point_in_rect(10, 10, 20, 20, 30, 15), 0);
    EXPECT_EQ(ui_point_in_rect(10, 10, 20, 20, 15, 30), 0);
    EXPECT_EQ(ui_hit_corner_button(40, 12), 1);
    EXPECT_EQ(ui_hit_corner_button(127.9f, 99.9f), 1);
    EXPECT_EQ(ui_hit_corner_button(128, 50), 0);
    EXPECT_EQ(ui_point_in_side_box(1635, 598), 1);
    EXPECT_EQ(ui_point_in_side_box(1885, 700), 0);
    expect_rect({1635, 598, 250, 250}, "the side box stays laid out");
    // Depends on the side box left current by the calls above: its bottom is 598 + 250 = 848, so
    // 847.5 is still inside.
    EXPECT_EQ(ui_point_in_layout_rect(1700, 847.5f), 1);
}

}  // namespace
}  // namespace guest_test
