// The host-frame copy against the real key store: every field from its lane,
// the clamps and flags, the getters and the design-canvas mapping.
#include <gtest/gtest.h>

#include "guest/core/host_frame.h"
#include "guest/guest_state.h"
#include "guest_core_fixture.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using Reader = double (*)();
namespace hf = runtime_host_frame;
namespace display = runtime_host_frame::display;
namespace pointers = runtime_host_frame::pointers;

// Each test puts numbers straight into the host_i32 and host_f32 lanes and then refreshes the
// copy, because the fields and getters it checks show a lane's value only after host_frame_read
// has run.
class HostFrameCopy : public GuestCoreTest {
protected:
    // Every i32 lane 1000 + its index, every f32 lane its index + 0.25.
    static void fill_lanes() {
        // The numbers make a mix-up visible: a field expected to be 1019 can come from i32 lane 19
        // and from no other lane filled here.
        for (int i = 0; i < 768; ++i) host_i32[i] = 1000 + i;
        // These values run from 0.25 to 63.25, so they never coincide with an i32 lane's value,
        // and the quarter is lost if a field is cut to an integer. It is exact in binary, which
        // lets the tests compare with EXPECT_EQ.
        for (int i = 0; i < 64; ++i) host_f32[i] = static_cast<float>(i) + 0.25f;
    }
    // Lanes 50 and 51 are the logical width and height. The refresh is part of the helper, so the
    // mapping getters can be called straight after it; all other lanes keep their values.
    static void set_display(float w, float h) {
        host_f32[50] = w;
        host_f32[51] = h;
        host_frame_read();
    }
};

// The reader is a lambda without captures, stored as a plain function pointer. It looks the field
// up when called, not when the table is built. Every value is widened to double, which holds any
// int32 or float exactly, so one table serves both kinds.
struct FieldCase {
    const char *field;
    Reader read;
    double expected;
};

// An expected value of 1000 or more names its i32 lane: keys[511] is lane 32 + 511 = 543, hence
// 1543, and pointers.id[0] follows at lane 544. A flag shows 1 although its lane holds a large
// number, such as went_up[3] from lane 547 + 4 * 3 = 559, which holds 1559.
TEST_F(HostFrameCopy, EveryFieldComesFromItsLane) {
    fill_lanes();
    host_frame_read();
    const FieldCase cases[] = {
        {"time_ms", [] { return double(hf::time_ms); }, 1000},
        {"time_us", [] { return double(hf::time_us); }, 1019},
        {"tick_index", [] { return double(hf::tick_index); }, 1010},
        {"version", [] { return double(hf::version); }, 1014},
        {"flags", [] { return double(hf::flags); }, 1015},
        {"tick_hz", [] { return double(hf::tick_hz); }, 1016},
        {"window_focused", [] { return double(hf::window_focused); }, 1},
        {"window_minimized", [] { return double(hf::window_minimized); }, 1},
        {"quit_requested", [] { return double(hf::quit_requested); }, 1},
        {"pointer_count", [] { return double(hf::pointer_count); }, 8},  // 1007 clamped
        {"dropped_pointer_count", [] { return double(hf::dropped_pointer_count); }, 1008},
        {"display.resized", [] { return double(display::resized); }, 1},
        {"display.screen_width_px", [] { return double(display::screen_width_px); }, 1012},
        {"display.screen_height_px", [] { return double(display::screen_height_px); }, 1013},
        {"display.native_width_px", [] { return double(display::native_width_px); }, 1022},
        {"display.native_height_px", [] { return double(display::native_height_px); }, 1023},
        {"display.drawable_width_px", [] { return double(display::drawable_width_px); }, 1024},
        {"display.drawable_height_px", [] { return double(display::drawable_height_px); }, 1025},
        {"display.logical_width", [] { return double(display::logical_width); }, 50.25},
        {"display.logical_height", [] { return double(display::logical_height); }, 51.25},
        {"display.safe_x", [] { return double(display::safe_x); }, 52.25},
        {"display.safe_y", [] { return double(display::safe_y); }, 53.25},
        {"display.safe_width", [] { return double(display::safe_width); }, 54.25},
        {"display.safe_height", [] { return double(display::safe_height); }, 55.25},
        {"display.available_width", [] { return double(display::available_width); }, 56.25},
        {"display.available_height", [] { return double(display::available_height); }, 57.25},
        {"display.content_scale", [] { return double(display::content_scale); }, 48.25},
        {"display.raster_scale", [] { return double(display::raster_scale); }, 49.25},
        {"display.generation", [] { return double(display::generation); }, 1030},
        {"display.density_generation", [] { return double(display::density_generation); }, 1031},
        {"pointers.id[0]", [] { return double(pointers::id[0]); }, 1544},
        {"pointers.went_up[3]", [] { return double(pointers::went_up[3]); }, 1},
        {"pointers.x_normalized[2]", [] { return double(pointers::x_normalized[2]); }, 16.25},
        {"keys[0]", [] { return double(hf::keys[0]); }, 1032},
        {"keys[511]", [] { return double(hf::keys[511]); }, 1543},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every field that differs,
    // by name.
    for (const FieldCase &c : cases) EXPECT_EQ(c.read(), c.expected) << c.field;
}

// The index counts in host_f32 when float_lane is set and in host_i32 otherwise. The value is a
// float for both; the small whole numbers used for i32 lanes survive the cast unchanged.
struct LaneCase {
    const char *what;
    bool float_lane;
    int index;
    float value;
    Reader read;
    double expected;
};

// One lane set at a time on an otherwise zero host frame.
TEST_F(HostFrameCopy, LaneValuesBecomeFieldValues) {
    // A pointer slot takes four i32 lanes from 544 and six f32 lanes from 0. Slot 7 therefore
    // starts at 544 + 4 * 7 = 572 and at 6 * 7 = 42, and its rows walk through both groups in
    // order.
    const LaneCase cases[] = {
        {"pointer_count -3", false, 7, -3, [] { return double(hf::pointer_count); }, 0},
        {"pointer_count 12", false, 7, 12, [] { return double(hf::pointer_count); }, 8},
        {"pointer_count 5", false, 7, 5, [] { return double(hf::pointer_count); }, 5},
        {"is_down 5", false, 545, 5, [] { return double(pointers::is_down[0]); }, 1},
        {"is_down -1", false, 545, -1, [] { return double(pointers::is_down[0]); }, 1},
        {"key copied unchanged", false, 32 + 44, -7, [] { return double(hf::keys[44]); }, -7},
        {"slot 7 id", false, 572, 41, [] { return double(pointers::id[7]); }, 41},
        {"slot 7 is_down", false, 573, 9, [] { return double(pointers::is_down[7]); }, 1},
        {"slot 7 went_down", false, 574, -2, [] { return double(pointers::went_down[7]); }, 1},
        {"slot 7 went_up", false, 575, 3, [] { return double(pointers::went_up[7]); }, 1},
        {"slot 7 x", true, 42, 1.5f, [] { return double(pointers::x_logical[7]); }, 1.5},
        {"slot 7 y", true, 43, 2.5f, [] { return double(pointers::y_logical[7]); }, 2.5},
        {"slot 7 dx", true, 44, -3.5f, [] { return double(pointers::dx_logical[7]); }, -3.5},
        {"slot 7 dy", true, 45, 4.5f, [] { return double(pointers::dy_logical[7]); }, 4.5},
        {"slot 7 x normalized", true, 46, 0.25f, [] { return double(pointers::x_normalized[7]); }, 0.25},
        {"slot 7 y normalized", true, 47, 0.75f, [] { return double(pointers::y_normalized[7]); }, 0.75},
    };
    for (const LaneCase &c : cases) {
        // Clearing both arrays keeps a row from passing on what an earlier row left behind. The
        // sizeof covers the whole lane store because these are arrays, not pointers.
        memset(host_i32, 0, sizeof host_i32);
        memset(host_f32, 0, sizeof host_f32);
        if (c.float_lane) {
            host_f32[c.index] = c.value;
        } else {
            host_i32[c.index] = static_cast<int32_t>(c.value);
        }
        // Without a refresh for each row the reader would still see the previous row's copy.
        host_frame_read();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

// The copy goes by key: a record under another key is written field by
// field into the key store, created there on first use.
TEST_F(HostFrameCopy, SyncWritesAnyRecordByKey) {
    host_i32[7] = 40;
    // This is slot 6's is_down, lane 569. A slot other than 0 shows that the sync steps through
    // the record's pointer array.
    host_i32[545 + 4 * 6] = 1;
    host_f32[50] = 640;
    // FNV-1a works byte by byte, so the hash of a prefix can be carried on over the rest of a
    // name. The record's key alone must lead to the same keys as hashing the full dotted names
    // below.
    const uint32_t record = talvex::fnv1a("other_frame");
    host_frame_sync(record);
    EXPECT_EQ(aot_i32_get(talvex::fnv1a("other_frame.pointer_count")), 8);
    EXPECT_EQ(aot_f32_get(talvex::fnv1a("other_frame.display.logical_width")), 640.0f);
    // An array element is addressed by the record's key, the member's key and the slot, unlike the
    // scalars, whose whole path is one key.
    EXPECT_EQ(aot_int_array_get(talvex::fnv1a("other_frame.pointers"), talvex::fnv1a("is_down"), 6), 1);
    EXPECT_EQ(hf::pointer_count, 0);  // the guest's own copy is untouched
}

// Down, pressed and released are set on different slots, and each getter must report its own lane
// without deriving it from the others: slot 0 counts as pressed although its is_down is 0.
TEST_F(HostFrameCopy, GettersReadTheCopyNotTheLanes) {
    host_i32[7] = 2;
    host_i32[32 + 4] = 1;
    host_i32[545 + 4] = 1;  // slot 1 down
    host_i32[546] = 1;      // slot 0 pressed
    host_i32[547 + 4] = 1;  // slot 1 released
    // Slot 1's x and y, one stride of six f32 lanes after slot 0's.
    host_f32[6] = 12.5f;
    host_f32[7] = 13.5f;
    host_f32[49] = 2.0f;
    host_frame_read();
    memset(host_i32, 0, sizeof host_i32);  // later lanes change nothing until the next refresh
    memset(host_f32, 0, sizeof host_f32);
    EXPECT_EQ(host_frame_pointer_count(), 2);
    EXPECT_EQ(host_frame_key_down(4), 1);
    EXPECT_EQ(host_frame_key_down(5), 0);
    // Keys run from 0 to 511. An index just past either end answers 0, as a key that is up does,
    // so callers need no range check of their own.
    EXPECT_EQ(host_frame_key_down(512), 0);
    EXPECT_EQ(host_frame_key_down(-1), 0);
    EXPECT_EQ(host_frame_pointer_down(1), 1);
    EXPECT_EQ(host_frame_pointer_pressed(0), 1);
    EXPECT_EQ(host_frame_pointer_released(1), 1);
    EXPECT_EQ(host_frame_pointer_x(1), 12.5f);
    EXPECT_EQ(host_frame_pointer_y(1), 13.5f);
    // Slot 8 is one past the last slot, and its position reads as 0.
    EXPECT_EQ(host_frame_pointer_x(8), 0.0f);
    EXPECT_EQ(host_frame_raster_scale(), 2.0f);
}

// The expected values follow from a canvas of 2000 by 900: the scale is the smaller of w / 2000
// and h / 900, each offset is half of what the scaled canvas leaves over, and a design coordinate
// is (logical - offset) / scale. For 1000 by 900 the scale is 0.5 and the y offset (900 - 450) / 2
// = 225, so logical x 500 becomes 1000 and logical y 225 becomes 0.
struct CanvasCase {
    float w, h;
    float scale;
    float logical_x, design_x;
    float logical_y, design_y;
};

TEST_F(HostFrameCopy, PointerPositionsMapOntoTheDesignCanvas) {
    const CanvasCase cases[] = {
        {4000, 900, 1.0f, 1500, 500, 450, 450},  // bars left and right: offset x 1000
        {1000, 900, 0.5f, 500, 1000, 225, 0},    // bars above and below: offset y 225
        {2000, 900, 1.0f, 10, 10, 20, 20},
        {0, 0, 1.0f, 0, 1000, 0, 450},  // unguarded: the offsets follow the formula with scale 1
    };
    for (const CanvasCase &c : cases) {
        set_display(c.w, c.h);
        EXPECT_EQ(host_frame_display_width(), c.w);
        EXPECT_EQ(host_frame_display_height(), c.h);
        // The scale is checked apart from the positions, so a failure shows whether the scale or
        // the offset is off.
        EXPECT_EQ(host_frame_design_scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(host_frame_pointer_design_x(c.logical_x), c.design_x) << c.w << "x" << c.h;
        EXPECT_EQ(host_frame_pointer_design_y(c.logical_y), c.design_y) << c.w << "x" << c.h;
    }
}

// The test is half-open, 1000 <= x < 3000 and 0 <= y < 900 for the first display, so a point on
// the right or bottom edge is already outside.
TEST_F(HostFrameCopy, PointInCanvasTakesLeftAndTopEdgesOnly) {
    set_display(4000, 900);  // the canvas spans x 1000 to 3000, y 0 to 900
    EXPECT_EQ(host_frame_point_in_canvas(1000, 0), 1);
    EXPECT_EQ(host_frame_point_in_canvas(2999.5f, 899.5f), 1);
    EXPECT_EQ(host_frame_point_in_canvas(3000, 10), 0);
    EXPECT_EQ(host_frame_point_in_canvas(999.5f, 10), 0);
    EXPECT_EQ(host_frame_point_in_canvas(1500, 900), 0);
    // With no display size the canvas still spans x -1000 to 1000 and y -450 to 450, so its top
    // left corner is inside and x 1000 lies on the excluded right edge.
    set_display(0, 0);  // scale 1 at (-1000, -450)
    EXPECT_EQ(host_frame_point_in_canvas(-1000, -450), 1);
    EXPECT_EQ(host_frame_point_in_canvas(1000, 0), 0);
}

}  // namespace
}  // namespace guest_test
