// The pregame card's start check that the select-game command asks.
#pragma once

#include <cstdint>

namespace shell {

// 1 when the pregame's start guard is set and these seats fit its game.
int32_t pregame_start_allowed(int32_t mask, int32_t count);

}  // namespace shell
