// Small integer operations shared by the screens and games: powers of two,
// seat masks (bits 0 to 7), slot grids of four columns, and a few one-line
// rules. Integers are signed 32-bit.
#pragma once

#include <cstdint>

float min_f32(float a, float b);
// 2 to the n by doubling; 1 for n <= 0.
int32_t int_pow2(int32_t n);
// 2 to the n for seats 0 to 7, else 0.
int32_t seat_bit(int32_t n);
// The number of seats 0 to 7 whose bit is set.
int32_t seat_mask_count(int32_t mask);
// 1 when seat b (0 to 7) is in a non-negative mask.
int32_t ui_mask_has_seat(int32_t mask, int32_t b);
int32_t word_match_mask_has_seat(int32_t mask, int32_t b);
// Where item `index` stands among the set bits 0 to 12 of the mask: the
// number of set bits below it, or -1 when its bit is clear, the index is
// outside 0 to 12 or the mask is negative.
int32_t ui_count_flags_upto(int32_t index, int32_t mask);
// Column and row of slot n in a grid four wide; 0 for negative n.
int32_t ui_slot_column(int32_t n);
int32_t ui_slot_row(int32_t n);
int32_t is_positive(int32_t n);
int32_t ui_size_valid(float w, float h);
// b in practice mode, else a.
int32_t ui_pick_by_practice(int32_t a, int32_t b);
int32_t rally_control_is_braking(int32_t code);
// The horizontal step of a maze direction: 1 for 2 (right), -1 for 4 (left).
int32_t maze_dir_dx(int32_t direction);
// The vertical step of a maze direction: -1 for 1 (up), 1 for 3 (down).
int32_t maze_dir_dy(int32_t direction);
