// Shape swap (family-table game 30): two to six seats race for points over
// three rounds. Every seat holds a hand of three shapes; each round the shop
// shows a wanted shape and two offers, all worked out from the seed and the
// round. Every seat submits one action for one slot of its hand: keep it,
// take offer A or B into it, or hand its shape to the shop, which scores 3
// and refills the slot when the shape is the wanted one. The last submit
// resolves the round for all; after the third the top scores win. A seat's
// hand and pending choice show only in its own view. The game's state is the
// `shape_swap_shop_*` globals; only the shared-table frame calls it.
//
// Results are the family-table codes: 0 recorded, 3 seat not in the game,
// 6 ordinal out of order, 7 the seat has submitted in this round already,
// 8 an action outside 1..4, 11 a slot outside 0..2, 12 game finished.
// Arithmetic wraps at 32 bits; mod truncates toward zero, so a shape whose
// seed sum wrapped below zero is -14..1.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kShapeSwapSeats = 6;
inline constexpr int32_t kShapeSwapSlots = 3;
inline constexpr int32_t kShapeSwapRounds = 3;
inline constexpr int32_t kShapeSwapViewWords = 48;

enum ShapeSwapAction : int32_t { kShapeKeep = 1, kShapeTakeA = 2, kShapeTakeB = 3, kShapeHandIn = 4 };

// Entry operations (the frame's row 30).
// 1 started; 0 refused with nothing changed (seed below 1, mask outside
// 1..63, count outside 2..6 or not the mask's number of seats).
int32_t shape_swap_start(int32_t seed, int32_t active_mask, int32_t active_count);
// One seat's action on one slot of its hand; `ordinal` must be the seat's
// last plus one.
int32_t shape_swap_submit(int32_t seat, int32_t ordinal, int32_t action, int32_t slot);
// Fills the 48 view words for a seat of a started game and returns 48; 0
// (word count 0, words and hash kept) for any other viewer.
int32_t shape_swap_build_snapshot(int32_t viewer_seat);
void shape_swap_reset(void);

// Rules (shape_swap_rules.cpp).
// 2^seat for seats 0..5, else 0.
int32_t shape_swap_seat_bit(int32_t seat);
// The seat bit is non-zero and (mask div bit) rem 2 = 1.
bool shape_swap_seat_is_active(int32_t mask, int32_t seat);
int32_t shape_swap_count_seats(int32_t mask);
// The seeded shapes: a seat's hand at start, and the wanted shape and the
// two offers of round r.
int32_t shape_swap_start_shape(int32_t seat, int32_t slot);
int32_t shape_swap_wanted_shape(int32_t round);
int32_t shape_swap_offer_a_shape(int32_t round);
int32_t shape_swap_offer_b_shape(int32_t round);
// The shape that refills a slot the shop took, in the round resolving now.
int32_t shape_swap_refill_shape(int32_t seat, int32_t slot);

}  // namespace family_games
