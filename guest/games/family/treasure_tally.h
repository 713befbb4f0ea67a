// Treasure tally (family-table game 25): a push-your-luck game of three
// expeditions for 2 to 8 seats. In each expedition every seat makes one
// hidden choice, bank (1), safe dig (2) or risky dig (3); the last choice
// resolves the expedition for all. Rewards and hazards follow from the seed,
// the seat and the expedition. The game's state is the `treasure_tally_*`
// globals; only the shared-table frame calls it.
//
// Results are the family-table codes: 0 accepted, 3 seat not in the game,
// 6 ordinal out of order, 7 the seat has chosen in this expedition already,
// 8 a choice outside 1..3, 12 game over. Arithmetic wraps at 32 bits; rem
// truncates toward zero.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kTreasureSeats = 8;
inline constexpr int32_t kTreasureExpeditions = 3;
inline constexpr int32_t kTreasureViewWords = 48;

enum TreasureChoice : int32_t { kTreasureBank = 1, kTreasureSafeDig = 2, kTreasureRiskyDig = 3 };

// Entry operations (the frame's row 25).
// 1 started; 0 refused with nothing changed (seed below 1, mask outside
// 1..255, count outside 2..8 or not the mask's number of seats).
int32_t treasure_tally_start(int32_t seed, int32_t active_mask, int32_t active_count);
// One seat's choice; `ordinal` must be the seat's last plus one.
int32_t treasure_tally_submit(int32_t seat, int32_t ordinal, int32_t choice);
// Fills the 48 view words for a seat of a started game and returns 48; 0
// (word count 0, words and hash kept) for any other viewer.
int32_t treasure_tally_build_snapshot(int32_t viewer_seat);
void treasure_tally_reset(void);

// Rules (treasure_tally_rules.cpp).
// 2^seat for seats 0..7, else 0.
int32_t treasure_tally_seat_bit(int32_t seat);
// (mask div seat bit) rem 2 = 1; false for a seat outside 0..7.
bool treasure_tally_seat_in_mask(int32_t mask, int32_t seat);
int32_t treasure_tally_count_seats(int32_t mask);
// The cargo the choice adds in the current expedition: a safe dig 1 or 2,
// a risky dig 2 to 5, anything else 0 (less once the seed sum wraps).
int32_t treasure_tally_dig_reward(int32_t seat, int32_t choice);
// 1 when the hazard strikes the seat's risky dig in the current expedition.
int32_t treasure_tally_hazard_strikes(int32_t seat);

}  // namespace family_games
