// The host's keys as the screens ask about them.
#include "guest/core/host_keys.h"

#include "guest/core/host_frame.h"

namespace {

constexpr int32_t kDigits = 9;

}  // namespace

bool host_key_down(int32_t code) {
    return host_frame_key_down(code) != 0;
}

int32_t host_keys_digit_down(void) {
    for (int32_t digit = 1; digit <= kDigits; ++digit) {
        if (host_key_down(host_key::kDigit1 + digit - 1) || host_key_down(host_key::kKeypad1 + digit - 1)) {
            return digit;
        }
    }
    return 0;
}

int32_t host_keys_direction_down(void) {
    using namespace host_key;
    if (host_key_down(kW) || host_key_down(kUp)) return 1;
    if (host_key_down(kD) || host_key_down(kRight)) return 2;
    if (host_key_down(kS) || host_key_down(kDown)) return 3;
    if (host_key_down(kA) || host_key_down(kLeft)) return 4;
    return 0;
}

bool host_keys_in_game_down(void) {
    using namespace host_key;
    return host_key_down(kEscape) || host_key_down(kReturn) || host_key_down(kSpace) || host_keys_digit_down() != 0;
}
