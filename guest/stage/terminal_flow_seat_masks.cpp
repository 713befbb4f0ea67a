// Seat masks as the end-of-game flow and the pregame read them.
#include "guest/core/ui/integer_helpers.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {
constexpr int32_t kSeats = 8;
}  // namespace

// Compared unsigned, so every negative mask is invalid too.
int32_t seat_mask_valid(int32_t mask) {
    return static_cast<uint32_t>(mask) < 256u ? 1 : 0;
}

int32_t seat_mask_covers(int32_t outer, int32_t inner) {
    if (!seat_mask_valid(outer) || !seat_mask_valid(inner)) return 0;
    return seat_mask_minus(inner, outer) == 0 ? 1 : 0;
}

int32_t seat_mask_minus(int32_t a, int32_t b) {
    int32_t result = 0;
    for (int32_t n = 0; n < kSeats; ++n) {
        if (seat_mask_bit(a, n) && !seat_mask_bit(b, n)) result += seat_pow2(n);
    }
    return result;
}

int32_t seat_pow2(int32_t n) {
    return seat_bit(n);
}

int32_t seat_mask_bit(int32_t mask, int32_t n) {
    return ui_mask_has_seat(mask, n);
}

}  // namespace shell
