// Small shared integer operations.
#include "guest/core/ui/integer_helpers.h"

#include "guest/guest_state.h"

namespace {

// Answers small questions about bit masks, slot grids and direction codes with plain integers,
// using 0 and 1 for truth. The mask functions check range and sign before calling bit_set, which
// shifts without a check of its own. Most functions depend only on their arguments;
// ui_pick_by_practice also reads guest state.
constexpr int32_t kSeats = 8;
constexpr int32_t kFlagBits = 13;

bool bit_set(int32_t mask, int32_t b) {
    return (mask >> b) & 1;
}

}  // namespace

float min_f32(float a, float b) {
    return a < b ? a : b;
}

// Doubling wraps: 2^31 is -2,147,483,648 and from 2^32 on the result is 0,
// so the loop stops there.
int32_t int_pow2(int32_t n) {
    // Unsigned, because its wrap to 0 is defined while signed overflow is not.
    uint32_t p = 1;
    for (int32_t i = 0; i < n && p != 0; ++i) p *= 2;
    return static_cast<int32_t>(p);
}

int32_t seat_bit(int32_t n) {
    return n >= 0 && n < kSeats ? int_pow2(n) : 0;
}

int32_t seat_mask_count(int32_t mask) {
    int32_t count = 0;
    // A negative mask counts as 0, since ui_mask_has_seat refuses it for each seat.
    for (int32_t b = 0; b < kSeats; ++b) count += ui_mask_has_seat(mask, b);
    return count;
}

int32_t ui_mask_has_seat(int32_t mask, int32_t b) {
    if (b < 0 || b >= kSeats || mask < 0) return 0;
    return bit_set(mask, b) ? 1 : 0;
}

int32_t word_match_mask_has_seat(int32_t mask, int32_t b) {
    return ui_mask_has_seat(mask, b);
}

int32_t ui_count_flags_upto(int32_t index, int32_t mask) {
    // The index test comes before bit_set so that the shift stays in range.
    if (index < 0 || index >= kFlagBits || mask < 0 || !bit_set(mask, index)) return -1;
    int32_t below = 0;
    // For mask 11 (bits 0, 1 and 3) and index 3 this counts 2.
    for (int32_t b = 0; b < index; ++b) below += bit_set(mask, b) ? 1 : 0;
    return below;
}

int32_t ui_slot_column(int32_t n) {
    // Slot 6 is column 2 here and row 1 in ui_slot_row.
    return n >= 0 ? n % 4 : 0;
}

int32_t ui_slot_row(int32_t n) {
    return n >= 0 ? n / 4 : 0;
}

int32_t is_positive(int32_t n) {
    return n > 0 ? 1 : 0;
}

int32_t ui_size_valid(float w, float h) {
    return w > 0 && h > 0 ? 1 : 0;
}

int32_t ui_pick_by_practice(int32_t a, int32_t b) {
    return ui_practice_mode != 0 ? b : a;
}

int32_t rally_control_is_braking(int32_t code) {
    return code > 2 ? 1 : 0;
}

int32_t maze_dir_dx(int32_t direction) {
    if (direction == 2) return 1;
    if (direction == 4) return -1;
    return 0;
}

int32_t maze_dir_dy(int32_t direction) {
    if (direction == 1) return -1;
    if (direction == 3) return 1;
    return 0;
}
