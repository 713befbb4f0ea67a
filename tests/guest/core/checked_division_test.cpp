// The checked division for divisors read from guest state: C++'s truncating
// division wherever it is defined, and an answer without a fault where it
// traps.
#include <gtest/gtest.h>

#include <climits>

#include "guest/core/checked_division.h"

namespace guest_test {
namespace {

TEST(CheckedDivision, TruncatesAndAnswersTheTrappingCases) {
    struct Case {
        int32_t dividend, divisor, quotient, remainder;
    };
    const Case cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},  // the remainder takes the dividend's sign
        {7, -2, -3, 1},
        {7, 0, 0, 0},
        {INT32_MIN, 0, 0, 0},
        {INT32_MIN, -1, INT32_MIN, 0},  // the quotient wraps
        {7, -1, -7, 0},
        {INT32_MAX, -1, -INT32_MAX, 0},
        {INT32_MIN, 3, INT32_MIN / 3, INT32_MIN % 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(guest::checked_div(c.dividend, c.divisor), c.quotient) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(guest::checked_rem(c.dividend, c.divisor), c.remainder) << c.dividend << " % " << c.divisor;
    }
}

}  // namespace
}  // namespace guest_test
