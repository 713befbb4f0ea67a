// The game contract's rows of the family-table games (ids 21..30): all ten
// share one frame, which the session resets, starts and feeds.
#pragma once

#include <cstdint>

#include "guest/stage/game_contract.h"

namespace shell {

// The row of a shared-table game: the frame's reset, its start after a
// reset of every shared table, and kind 16 as the frame's action.
GameContractRow family_contract_row(int32_t game_id);

// Every shared table reset, then the game started: 1 started, 0 refused.
int32_t family_contract_start(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch);
// The frame's action with the command's sequence; its result code.
int32_t family_contract_submit(const GameCommand &command);

}  // namespace shell
