// Integers drawn digit by digit from the digit keys "0" to "9", with "-"
// before a negative value and "/" between the two values of a pair.
#pragma once

#include <cstdint>

// Decimal digits of |n|, 1 to 10.
int32_t ui_digit_count(int32_t n);
// 10 to the n; 1 for n <= 0.
int32_t int_pow10(int32_t n);
// The key of the digit's text; "0" for anything outside 1 to 9.
uint32_t ui_digit_key(int32_t digit);

// The measured width of the value's text.
float ui_number_text_width(int32_t font, int32_t value);
// Draws the value with its left edge at x; returns the x after its last
// glyph.
float ui_draw_integer(int32_t font, int32_t value, float x, float y, int32_t colour);
// The value aligned across the box and centred down it; returns the end x.
float ui_draw_number(int32_t font, int32_t value, float x, float y, float w, float h, int32_t align, int32_t colour);
// "a/b" aligned across the box and centred down it; returns the end x.
float ui_draw_text_pair(int32_t font, int32_t a, int32_t b, float x, float y, float w, float h, int32_t align,
                        int32_t colour);
