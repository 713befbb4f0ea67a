// Pantry patterns (family-table game 24): two to six seats fill one row of
// 18 lanes in turn, three items each. A seat's choice 0..5 turns the lane's
// base item (from the seed, the variant and the lane) into an item of shape
// 0..2, colour 0..2 and mark 1..3, which goes into the next free lane when it
// continues the variant's pattern. The game's state is the
// `pantry_patterns_*` globals; only the shared-table frame calls it.
//
// Results are the family-table codes: 0 placed, 3 seat not in the game,
// 6 sequence out of order, 7 the item does not fit, 8 bad argument, 9 not
// the seat's turn, 12 game finished. Arithmetic wraps at 32 bits; div and mod
// truncate toward zero.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kPantrySeats = 6;
inline constexpr int32_t kPantryLanes = 18;
inline constexpr int32_t kPantryChoices = 6;
inline constexpr int32_t kPantryViewWords = 48;

// Entry operations (the frame's row 24).
// 1 started; 0 refused with nothing changed (seed below 1, mask outside
// 1..63, count outside 2..6 or not the mask's number of seats).
int32_t pantry_patterns_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t cooperative);
// One seat's action: `choice` 0..5, `repair` 0..1 (no effect while the game
// is not cooperative). `sequence` must be the seat's last plus one.
int32_t pantry_patterns_submit(int32_t seat, int32_t sequence, int32_t choice, int32_t repair);
// Fills the 48 view words for a seat of the game at the current revision
// and returns 48; 0 for a stale revision (nothing written) or a viewer that
// does not play (word count and hash zeroed, words kept).
int32_t pantry_patterns_build_snapshot(int32_t viewer_seat, int32_t revision);
// Every global to its reset value: idle, lanes empty (-1), no seat.
void pantry_patterns_reset(void);

// Seats (pantry_patterns_rules.cpp).
// 2^n for n in 0..5, else 0.
int32_t pantry_patterns_seat_bit(int32_t n);
// The seat's bit is above 0 and (mask div bit) mod 2 = 1; a negative mask
// holds no seat.
bool pantry_patterns_seat_in_mask(int32_t mask, int32_t seat);
int32_t pantry_patterns_count_seats(int32_t mask);
// Lowest seat of the game's mask, -1 if none.
int32_t pantry_patterns_first_seat(void);
// The first seat after `seat` in the game's mask, wrapping over 0..5; -1 if
// none.
int32_t pantry_patterns_next_seat(int32_t seat);

// Items (pantry_patterns_rules.cpp), for lane p under the game's seed and
// variant. The base item; the seed sum wraps, so shapes can be negative.
int32_t pantry_patterns_base_shape(int32_t p);
int32_t pantry_patterns_base_color(int32_t p);
int32_t pantry_patterns_base_mark(int32_t p);
// The item a choice 0..5 makes for lane p (a repeated shape copies lane
// p - 1, read as 0 when p - 1 is not a lane).
int32_t pantry_patterns_item_shape(int32_t p, int32_t choice);
int32_t pantry_patterns_item_color(int32_t p, int32_t choice);
int32_t pantry_patterns_item_mark(int32_t p, int32_t choice);
// Whether the item continues the pattern at lane p: any item fits lane 0;
// variant 0 wants a new shape, variant 1 the lane's base shape, variant 2
// exactly one attribute changed from lane p - 1.
bool pantry_patterns_item_fits(int32_t p, int32_t shape, int32_t color, int32_t mark);

}  // namespace family_games
