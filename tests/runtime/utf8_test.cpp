#include <gtest/gtest.h>

#include "runtime/utf8.h"

namespace {

struct Utf8Case {
    const char *text;
    int32_t characters;
};

// Well-formed sequences count once; every byte of an ill-formed one once.
const Utf8Case kCases[] = {
    {"", 0},
    {"abc", 3},
    {"h\xC3\xA9llo", 5},
    {"\xC0", 1},      // never a lead byte
    {"\xC1\xBF", 2},  // overlong two-byte form
    {"\xC2\x80", 1},  // smallest two-byte form
    {"\xC3", 1},      // truncated at the end
    {"\xC3"
     "a",
     2},                  // lead byte without its continuation
    {"\xE0\xA0\x80", 1},  // E0 needs A0..BF
    {"\xE0\x80\x80", 3},  // overlong three-byte form
    {"\xED\x9F\xBF", 1},  // last before the surrogates
    {"\xED\xA0\x80", 3},  // a surrogate
    {"\xEF\xBF\xBF", 1},
    {"\xE2\x82", 2},          // truncated three-byte form
    {"\xF0\x90\x80\x80", 1},  // F0 needs 90..BF
    {"\xF0\x80\x80\x80", 4},  // overlong four-byte form
    {"\xF4\x8F\xBF\xBF", 1},  // U+10FFFF
    {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
    {"\xF5\x80\x80\x80", 4},
    {"\x80", 1},  // lone continuation
    {"\xE2\x82\xAC\xF0\x9F\x98\x80!", 3},
};

}  // namespace

TEST(Utf8CharCountTest, CountsWellFormedSequencesAndStrayBytes) {
    for (const Utf8Case &c : kCases) EXPECT_EQ(utf8_char_count(c.text), c.characters) << testing::PrintToString(c.text);
    EXPECT_EQ(utf8_char_count(nullptr), 0);
}
