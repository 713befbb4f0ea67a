// Palette, seat colours and labels, button colours, and the small shared
// integer operations.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using Palette = GuestCoreTest;

TEST_F(Palette, ColoursAndFallback) {
    EXPECT_EQ(ui_palette_r(4), 1.0f);
    EXPECT_EQ(ui_palette_g(11), 0.722f);
    EXPECT_EQ(ui_palette_b(14), 0.271f);
    // Id 15 and ids outside the table give the same colour, so a bad id still draws something
    // visible.
    for (int32_t id : {15, -1, 1000}) {
        EXPECT_EQ(ui_palette_r(id), 0.165f) << id;
        EXPECT_EQ(ui_palette_g(id), 0.353f) << id;
        EXPECT_EQ(ui_palette_b(id), 0.525f) << id;
    }
    int32_t light = 0;
    // The sum runs one past the table at each end, so a change in how out-of-range ids are classed
    // shows up as well.
    for (int32_t id = -1; id <= 15; ++id) light += ui_colour_is_light(id);
    EXPECT_EQ(light, 8);
    EXPECT_EQ(ui_text_colour_on(5), 0);
    EXPECT_EQ(ui_text_colour_on(3), 4);
    EXPECT_EQ(ui_key_class_test(10), 1);
}

TEST_F(Palette, Seats) {
    // Seats outside 0 to 7 wrap instead of failing: 9 answers like seat 1, -9 like -1, eight
    // apart, and INT32_MIN, a multiple of eight, like seat 0.
    struct Case {
        int32_t seat, colour;
        uint32_t name;
    } cases[] = {
        {0, 2, guest::text_key("Blue")},     {1, 3, guest::text_key("Red")},
        {4, 12, guest::text_key("Purple")},  {5, 11, guest::text_key("Green")},
        {-1, 14, guest::text_key("Orange")}, {9, 3, guest::text_key("Red")},
        {-9, 14, guest::text_key("Orange")}, {INT32_MIN, 2, guest::text_key("Blue")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ui_seat_colour(c.seat), c.colour) << c.seat;
        EXPECT_EQ(ui_seat_name_key(c.seat), c.name) << c.seat;
    }
    // The second argument is the viewer's own seat, which reads "You" whether or not practice mode
    // is on. Practice mode only changes the other seats, from their colour name to "Bot".
    EXPECT_EQ(ui_seat_label_key(2, 2), guest::text_key("You"));
    EXPECT_EQ(ui_seat_label_key(3, 2), guest::text_key("Mint"));
    ui_practice_mode = 1;
    EXPECT_EQ(ui_seat_label_key(3, 2), guest::text_key("Bot"));
    EXPECT_EQ(ui_seat_label_key(2, 2), guest::text_key("You"));
}

TEST_F(Palette, ButtonColours) {
    // Both tables are indexed by button type. Types 4 and 5 share face colour 1 but differ in
    // label colour, so a label colour cannot be worked out from the face.
    const int32_t face[] = {5, 4, 2, 3, 1, 1, 4};
    const int32_t label[] = {0, 0, 0, 0, 7, 4, 0};
    for (int32_t type = 0; type <= 6; ++type) {
        EXPECT_EQ(ui_button_face_colour(type), face[type]) << type;
        EXPECT_EQ(ui_text_style_map(type), face[type]) << type;
        EXPECT_EQ(ui_text_style_for_button(type), label[type]) << type;
    }
    EXPECT_EQ(ui_button_face_colour(-1), 4);
}

TEST_F(Palette, IntegerHelpers) {
    EXPECT_EQ(int_pow2(0), 1);
    EXPECT_EQ(int_pow2(-2), 1);
    EXPECT_EQ(int_pow2(12), 4096);
    // Exponent 31 lands on the sign bit, and larger ones give 0, since C++ leaves a shift by 32 or
    // more undefined.
    EXPECT_EQ(int_pow2(31), INT32_MIN);
    EXPECT_EQ(int_pow2(INT32_MAX), 0);
    EXPECT_EQ(seat_bit(7), 128);
    EXPECT_EQ(seat_bit(8), 0);
    EXPECT_EQ(seat_bit(-1), 0);
    // Nine bits are set but only the eight seats count. A negative mask is treated as holding no
    // seats, not all of them.
    EXPECT_EQ(seat_mask_count(0x1FF), 8);
    EXPECT_EQ(seat_mask_count(-1), 0);
    EXPECT_EQ(ui_mask_has_seat(0b100, 2), 1);
    EXPECT_EQ(ui_mask_has_seat(0b100, 1), 0);
    EXPECT_EQ(ui_mask_has_seat(-1, 0), 0);
    EXPECT_EQ(word_match_mask_has_seat(0x100, 8), 0);
    // The result is the flag's place among the set flags, counted from 0: in 0b1011 the flags 0, 1
    // and 3 are set, so index 3 gives 2. A clear flag, an index outside 0 to 12 or a negative mask
    // gives -1.
    struct Case {
        int32_t index, mask, want;
    } flags[] = {
        {3, 0b1011, 2}, {0, 1, 0}, {2, 0b1011, -1}, {12, 0x1FFF, 12}, {13, 0x3FFF, -1}, {-1, 1, -1}, {0, -1, -1},
    };
    for (const Case &c : flags) EXPECT_EQ(ui_count_flags_upto(c.index, c.mask), c.want) << c.index << " " << c.mask;
    // Four slots to a row: 6 = 1 * 4 + 2.
    EXPECT_EQ(ui_slot_column(6), 2);
    EXPECT_EQ(ui_slot_row(6), 1);
    EXPECT_EQ(ui_slot_column(-3), 0);
    EXPECT_EQ(ui_slot_row(-3), 0);
    EXPECT_EQ(min_f32(2, -1), -1.0f);
    EXPECT_EQ(is_positive(0), 0);
    EXPECT_EQ(ui_size_valid(1, 0), 0);
    EXPECT_EQ(ui_size_valid(1, 1), 1);
    EXPECT_EQ(ui_pick_by_practice(5, 9), 5);
    ui_practice_mode = 1;
    EXPECT_EQ(ui_pick_by_practice(5, 9), 9);
    EXPECT_EQ(rally_control_is_braking(3), 1);
    EXPECT_EQ(rally_control_is_braking(2), 0);
    EXPECT_EQ(maze_dir_dy(1), -1);
    EXPECT_EQ(maze_dir_dy(3), 1);
    EXPECT_EQ(maze_dir_dy(2), 0);
}

}  // namespace
}  // namespace guest_test
