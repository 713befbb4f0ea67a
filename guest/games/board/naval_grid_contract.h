// Naval grid's row of the game contract: how the room session resets, starts
// and feeds the game and builds and hashes a seat's view.
#pragma once

#include "guest/stage/game_contract.h"

namespace board_games {

shell::GameContractRow naval_contract_row(void);

}  // namespace board_games
