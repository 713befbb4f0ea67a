// Checked division for divisors taken from guest state.
//
// Guest code builds with -fwrapv, so sums and products wrap, but a division
// still traps on a zero divisor and on INT32_MIN / -1. A restored state
// snapshot is outside input, so any divisor read from guest state may be
// either. These helpers answer every such case without a fault: a zero
// divisor gives 0, the quotient wraps (INT32_MIN / -1 is INT32_MIN) and a
// remainder by -1 is 0. For every other divisor they are C++'s truncating
// division and remainder, the remainder taking the sign of the dividend.
#pragma once

#include <cstdint>

namespace guest {

constexpr int32_t checked_div(int32_t dividend, int32_t divisor) {
    if (divisor == 0) return 0;
    // Negating in unsigned arithmetic wraps INT32_MIN onto itself.
    if (divisor == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(dividend));
    return dividend / divisor;
}

constexpr int32_t checked_rem(int32_t dividend, int32_t divisor) {
    if (divisor == 0 || divisor == -1) return 0;
    return dividend % divisor;
}

}  // namespace guest
