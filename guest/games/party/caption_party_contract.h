// Caption party's row of the game contract: how the room session resets,
// starts and feeds the game, advances its phase clock and builds and hashes
// a seat's view.
#pragma once

#include "guest/stage/game_contract.h"

namespace party_games {

shell::GameContractRow caption_party_contract_row(void);

}  // namespace party_games
