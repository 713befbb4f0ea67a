// Overhead rally's row of the game contract: how the room session resets and
// starts the race, feeds it command 15, steps it once a frame, tells it of
// seats leaving and coming back, and builds and hashes a seat's view.
#pragma once

#include "guest/stage/game_contract.h"

namespace party_games {

shell::GameContractRow rally_contract_row(void);

}  // namespace party_games
