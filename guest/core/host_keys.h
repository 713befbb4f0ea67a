// The keys the host's screens read from the host frame, by SDL scancode, and
// the questions they ask of them. It reads only the host frame, so it sits
// in the kit, where the in-game shell and the host's screens above both
// find it.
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

// The keys the screens take once per press, one bit each, as
// host_keys_taken_once_down reports them and the latches hold them.
namespace host_key_bit {

inline constexpr int32_t kReturn = 1 << 0;
inline constexpr int32_t kSpace = 1 << 1;
inline constexpr int32_t kEscape = 1 << 2;
inline constexpr int32_t kTab = 1 << 3;
inline constexpr int32_t kUp = 1 << 4;
inline constexpr int32_t kRight = 1 << 5;
inline constexpr int32_t kDown = 1 << 6;
inline constexpr int32_t kLeft = 1 << 7;
inline constexpr int32_t kDigit1 = 1 << 8;  // digit d (1..9) is kDigit1 << (d - 1)
inline constexpr int32_t kDigits = 0x1FF << 8;
inline constexpr int32_t kArrows = kUp | kRight | kDown | kLeft;
// The keys of the home, join and invite screens, the catalog, the pregame
// card and the recovery screen.
inline constexpr int32_t kNavigation = kReturn | kSpace | kEscape | kTab | kArrows;
// The keys a game's shell and its games take in play.
inline constexpr int32_t kInGame = kEscape | kReturn | kSpace | kDigits;
// Not a key: in the game shell's latch, the host's pointer that was down
// as a game opened (the click or touch that started it, or a second click
// on a slow frame). It stays latched whatever the keys do, until the
// pointer has been up for a whole tick, so that press never acts in the
// game.
inline constexpr int32_t kPointerFromStart = 1 << 24;

}  // namespace host_key_bit

// 1 while the key is down.
bool host_key_down(int32_t code);
// The direction held on WASD or the arrow keys: 1 up, 2 right, 3 down,
// 4 left (the first of these when several are held), else 0.
int32_t host_keys_direction_down(void);
// The keys taken once per press that are down, as host_key_bit's bits (a
// digit down on the top row or the keypad alike).
int32_t host_keys_taken_once_down(void);
// A side's latch holds the keys it has taken (and those down with them), one
// bit each, so that a held key acts once while a key pressed meanwhile, even
// before the held one is let go, acts in its turn. Lets go of the latched
// keys that are up and returns the keys down and not latched: those pressed
// since the side last took a key. The pointer's bit stays as it is.
int32_t host_keys_unlatched_down(int32_t &latched);
// 1 while the host's pointer is down, went down or went up this tick.
bool host_pointer_in_use(void);
// The lowest digit 1..9 among these bits, else 0.
int32_t host_keys_digit_in(int32_t keys);
