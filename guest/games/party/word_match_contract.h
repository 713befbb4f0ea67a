// Word match's row of the game contract: how the room session resets,
// starts and feeds the game, advances its round clock and builds and hashes
// a seat's view.
#pragma once

#include "guest/stage/game_contract.h"

namespace party_games {

shell::GameContractRow word_match_contract_row(void);

}  // namespace party_games
