// What the stage asks of the floors above it, as a table of calls those
// floors set (guest/app/floor_hooks.cpp fills it before the guest's first
// entry): the stage holds the contract table and the in-game shell, but each
// game's own row, and what the selected game's presentation still plays out,
// belong to the games. Until a table is set no game has a built-in row and
// every presentation counts settled. The table is wiring, not state: it is
// the same after every restore.
#pragma once

#include <cstdint>

#include "guest/stage/game_contract.h"

namespace shell {

struct StageHooks {
    // The built-in contract row of game id 1..10 or 21..30, as the game
    // declares it; the contract table is filled from these (game_contract.h).
    GameContractRow (*built_in_contract_row)(int32_t game_id);
    // 1 while the selected game has ended but the host's screen still plays
    // out the move that ended it.
    int32_t (*selected_game_end_held_back)(void);
    // 1 when the selected game's presentation has nothing left to play for
    // the state it has accepted.
    int32_t (*selected_game_presentation_settled)(void);
};

// Routes the stage's calls through `hooks`; nullptr puts the defaults back.
void stage_hooks_use(const StageHooks *hooks);
// The calls in use.
const StageHooks &stage_hooks(void);

}  // namespace shell
