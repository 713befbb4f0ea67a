// Takeaway towers, shared-table game 23: two to four seats take turns taking
// one or two stones (one for an odd seed) from one of three towers; every
// stone is a point. Every seat sees the same 24 view words but for its own
// seat number.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kTakeawayTowersTowers = 3;
inline constexpr int32_t kTakeawayTowersSeats = 4;
inline constexpr int32_t kTakeawayTowersViewWords = 24;

// The frame's operations.
int32_t takeaway_towers_start(int32_t seed, int32_t active_mask, int32_t active_count);
int32_t takeaway_towers_submit(int32_t seat, int32_t ordinal, int32_t tower, int32_t amount);
// 24 built, 0 refused.
int32_t takeaway_towers_build_snapshot(int32_t viewer_seat, int32_t revision);
void takeaway_towers_reset(void);

// Seats 0..3 of a mask, and the turn order through the seats in play.
int32_t takeaway_towers_seat_bit(int32_t seat);
bool takeaway_towers_seat_in_mask(int32_t mask, int32_t seat);
int32_t takeaway_towers_first_seat(void);
int32_t takeaway_towers_next_seat(int32_t seat);

// Notes a submit's result in the response fields.
void takeaway_towers_record_response(int32_t seat, int32_t ordinal, int32_t code);
// Names the winners and ends the game.
void takeaway_towers_finish(void);
// The hash of the view words for a revision; the viewer's word is left out.
int32_t takeaway_towers_hash_snapshot(int32_t revision);

}  // namespace family_games
