// The pregame card's start check that the select-game command asks: the
// start was armed (one press, one start) and these seats still fit the card.
#include "guest/shell/pregame_start_check.h"

#include "guest/guest_state.h"
#include "guest/shell/pregame.h"

namespace shell {

int32_t pregame_start_allowed(int32_t mask, int32_t count) {
    return pregame_start_guard != 0 && pregame_fits(mask, count) != 0 ? 1 : 0;
}

}  // namespace shell
