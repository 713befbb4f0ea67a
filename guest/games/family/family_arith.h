// The family-table games' 32-bit arithmetic: sums and products wrap in two's
// complement (seeds reach 2,147,483,647, and every view word and hash
// depends on the wrapped values); division truncates toward zero and a
// remainder takes the sign of the dividend, as C++'s / and % already do.
#pragma once

#include <cstdint>

namespace family_games {

constexpr int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t wrap_mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Whether seat 0..last is in the mask, read as (mask div 2^seat) rem 2 = 1:
// a negative mask holds no seat.
constexpr bool seat_bit_set(int32_t mask, int32_t seat, int32_t last_seat) {
    if (seat < 0 || seat > last_seat) return false;
    return (mask / (1 << seat)) % 2 == 1;
}

}  // namespace family_games
