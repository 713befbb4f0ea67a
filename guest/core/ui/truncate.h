// Float-to-integer truncation that is defined for every float.
//
// Display sizes and alphas come from replayed host-frame lanes and may be
// NaN or far out of range, where a plain cast is undefined behaviour. Such
// values give -2,147,483,648, the value x86's conversion produces, so a run
// behaves the same on every host and under the sanitizers.
#pragma once

#include <cstdint>

// v truncated toward zero; -2,147,483,648 for NaN and for values outside
// the range of int32_t.
inline int32_t ui_truncate_to_i32(float v) {
    // Both bounds are powers of two, exact as floats; NaN fails both tests.
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(v);
}
