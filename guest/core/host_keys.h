// The keys the host's screens read from the host frame, by SDL scancode, and
// the questions they ask of them.
#pragma once

#include <cstdint>

namespace host_key {

inline constexpr int32_t kA = 4;
inline constexpr int32_t kD = 7;
inline constexpr int32_t kS = 22;
inline constexpr int32_t kW = 26;
inline constexpr int32_t kDigit1 = 30;  // the top row's 1..9 are 30..38
inline constexpr int32_t kReturn = 40;
inline constexpr int32_t kEscape = 41;
inline constexpr int32_t kTab = 43;
inline constexpr int32_t kSpace = 44;
inline constexpr int32_t kRight = 79;
inline constexpr int32_t kLeft = 80;
inline constexpr int32_t kDown = 81;
inline constexpr int32_t kUp = 82;
inline constexpr int32_t kKeypad1 = 89;  // the keypad's 1..9 are 89..97

}  // namespace host_key

// 1 while the key is down.
bool host_key_down(int32_t code);
// The digit 1..9 down on the top row or the keypad (the lowest when several
// are), else 0.
int32_t host_keys_digit_down(void);
// The direction held on WASD or the arrow keys: 1 up, 2 right, 3 down,
// 4 left (the first of these when several are held), else 0.
int32_t host_keys_direction_down(void);
// 1 while a key the in-game screens act on once per press is down: Escape,
// Return, Space or a digit.
bool host_keys_in_game_down(void);
