// Tic-tac-toe's row of the game contract: how the room session resets,
// starts and feeds the game and builds a seat's view.
#pragma once

#include "guest/stage/game_contract.h"

namespace board_games {

shell::GameContractRow ttt_contract_row(void);

}  // namespace board_games
