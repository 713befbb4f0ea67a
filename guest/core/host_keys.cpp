// The host's keys as the screens ask about them.
#include "guest/core/host_keys.h"

#include "guest/core/host_frame.h"

namespace {

constexpr int32_t kDigits = 9;

}  // namespace

bool host_key_down(int32_t code) {
    return host_frame_key_down(code) != 0;
}

// The order of the tests settles ties: S held with the left arrow gives 3, and opposite keys do
// not cancel out.
int32_t host_keys_direction_down(void) {
    using namespace host_key;
    if (host_key_down(kW) || host_key_down(kUp)) return 1;
    if (host_key_down(kD) || host_key_down(kRight)) return 2;
    if (host_key_down(kS) || host_key_down(kDown)) return 3;
    if (host_key_down(kA) || host_key_down(kLeft)) return 4;
    return 0;
}

int32_t host_keys_taken_once_down(void) {
    using namespace host_key;
    struct KeyBit {
        int32_t code, bit;
    };
    static constexpr KeyBit kKeys[] = {{kReturn, host_key_bit::kReturn}, {kSpace, host_key_bit::kSpace},
                                       {kEscape, host_key_bit::kEscape}, {kTab, host_key_bit::kTab},
                                       {kUp, host_key_bit::kUp},         {kRight, host_key_bit::kRight},
                                       {kDown, host_key_bit::kDown},     {kLeft, host_key_bit::kLeft}};
    int32_t down = 0;
    for (const KeyBit &key : kKeys) {
        if (host_key_down(key.code)) down |= key.bit;
    }
    for (int32_t digit = 1; digit <= kDigits; ++digit) {
        // Digit 3 is scancode 32 on the top row or 91 on the keypad, and either sets bit 10.
        if (host_key_down(kDigit1 + digit - 1) || host_key_down(kKeypad1 + digit - 1)) {
            down |= host_key_bit::kDigit1 << (digit - 1);
        }
    }
    return down;
}

// This only ever clears latch bits; the caller must add the keys it takes, or a held key is
// returned again on the next call.
int32_t host_keys_unlatched_down(int32_t &latched) {
    int32_t down = host_keys_taken_once_down();
    // With Return latched and Space pressed too, down is 3 and the result is 2. Once Return is up
    // its bit leaves the latch, so its next press counts anew.
    latched &= down | host_key_bit::kPointerFromStart;
    return down & ~latched;
}

bool host_pointer_in_use(void) {
    // Slot 0 is copied even when the pointer count is 0, so its words are not consulted then.
    if (host_frame_pointer_count() < 1) return false;
    return host_frame_pointer_down(0) != 0 || host_frame_pointer_pressed(0) != 0 ||
           host_frame_pointer_released(0) != 0;
}

int32_t host_keys_digit_in(int32_t keys) {
    for (int32_t digit = 1; digit <= kDigits; ++digit) {
        if ((keys & (host_key_bit::kDigit1 << (digit - 1))) != 0) return digit;
    }
    return 0;
}
