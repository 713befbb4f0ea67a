// The shared-table frame of the family-table games (ids 21..30): what the
// room session starts, feeds and resets.
#pragma once

#include <cstdint>

namespace family_games {

// Resets all ten shared-table games and clears the active one.
void family_table_reset_all(void);
// Starts a shared-table game for the lowest `count` seats: 1 started,
// 0 refused.
int32_t family_table_start(int32_t game_id, int32_t seed, int32_t active_mask, int32_t count, int32_t epoch);
// One seat's action in the active shared-table game; a command result code.
int32_t family_table_submit(int32_t game_id, int32_t seat, int32_t sequence, int32_t arg0, int32_t arg1);

}  // namespace family_games
