// Integers as digit keys. The magnitude is taken unsigned, so
// -2,147,483,648 (whose negation does not fit) draws all ten digits.
#include "guest/core/ui/numbers.h"

#include "guest/core/guest_text.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"

namespace {

// Lays out signed integers one glyph at a time, most significant digit first, through the kit's
// text measuring and drawing. One routine serves both measuring and drawing, so a measured width
// always follows the same advances as the drawn value. The box functions measure first to find the
// left edge, then draw from it, and each draw returns its end x so that further text can continue
// there.
constexpr uint32_t kMinusKey = guest::text_key("-");
constexpr uint32_t kSlashKey = guest::text_key("/");
constexpr int32_t kMaxDigits = 10;

constexpr uint32_t kDigitKeys[10] = {
    guest::text_key("0"), guest::text_key("1"), guest::text_key("2"), guest::text_key("3"), guest::text_key("4"),
    guest::text_key("5"), guest::text_key("6"), guest::text_key("7"), guest::text_key("8"), guest::text_key("9"),
};

uint32_t magnitude(int32_t n) {
    // Unsigned subtraction wraps, where negating the signed minimum would overflow: -5 converts to
    // 4,294,967,291, and 0 minus that is 5.
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

int32_t digits_of(uint32_t m) {
    // Starts at 1 so that zero still has one digit; 907 goes to 90, then 9, and counts 3.
    int32_t count = 1;
    for (int32_t i = 0; i < kMaxDigits && m > 9; ++i, ++count) m /= 10;
    return count;
}

uint32_t pow10_unsigned(int32_t n) {
    uint32_t p = 1;
    // Powers of ten wrap to 0 at n = 32, because 10 to the 32 is a multiple of 2 to the 32;
    // stopping there keeps a huge n from looping on.
    for (int32_t i = 0; i < n && p != 0; ++i) p *= 10;
    return p;
}

// Measures (font given, draw false) or draws the value; returns the end x.
float lay_out_integer(int32_t font, int32_t value, float x, float y, int32_t colour, bool draw) {
    if (value < 0) {
        if (draw) ui_draw_text_palette(font, kMinusKey, x, y, colour);
        x += ui_measure_text(font, kMinusKey);
    }
    uint32_t m = magnitude(value);
    for (int32_t i = digits_of(m) - 1; i >= 0; --i) {
        // Picks digit i from the right: for 907 the steps are 907 / 100 = 9, 90 % 10 = 0 and 7 %
        // 10 = 7.
        uint32_t key = kDigitKeys[(m / pow10_unsigned(i)) % 10];
        if (draw) ui_draw_text_palette(font, key, x, y, colour);
        x += ui_measure_text(font, key);
    }
    return x;
}

}  // namespace

int32_t ui_digit_count(int32_t n) {
    return digits_of(magnitude(n));
}

int32_t int_pow10(int32_t n) {
    return static_cast<int32_t>(pow10_unsigned(n));
}

uint32_t ui_digit_key(int32_t digit) {
    return digit >= 1 && digit <= 9 ? kDigitKeys[digit] : kDigitKeys[0];
}

float ui_number_text_width(int32_t font, int32_t value) {
    // Starting at x 0 makes the returned end x the width itself.
    return lay_out_integer(font, value, 0, 0, 0, false);
}

float ui_draw_integer(int32_t font, int32_t value, float x, float y, int32_t colour) {
    return lay_out_integer(font, value, x, y, colour, true);
}

float ui_draw_number(int32_t font, int32_t value, float x, float y, float w, float h, int32_t align, int32_t colour) {
    float left = ui_align_x(x, w, ui_number_text_width(font, value), align);
    return ui_draw_integer(font, value, left, ui_text_top(font, y, h), colour);
}

float ui_draw_text_pair(int32_t font, int32_t a, int32_t b, float x, float y, float w, float h, int32_t align,
                        int32_t colour) {
    // Adds up the same three pieces that are drawn below, so the pair is aligned as one text
    // rather than each value on its own.
    float total = ui_number_text_width(font, a) + ui_measure_text(font, kSlashKey) + ui_number_text_width(font, b);
    float left = ui_align_x(x, w, total, align);
    float top = ui_text_top(font, y, h);
    float after_a = ui_draw_integer(font, a, left, top, colour);
    ui_draw_text_palette(font, kSlashKey, after_a, top, colour);
    return ui_draw_integer(font, b, after_a + ui_measure_text(font, kSlashKey), top, colour);
}
