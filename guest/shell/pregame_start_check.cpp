// Whether the room can start a game, and the pregame card's start check that
// the select-game command asks: the start was armed (one press, one start)
// and these seats still fit the card.
#include "guest/shell/pregame_start_check.h"

#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_rules.h"
#include "guest/shell/pregame.h"

namespace shell {

int32_t room_start_check(int32_t game_id, int32_t mask, int32_t count) {
    if (game_registry_is_enabled(game_id) == 0 || catalog_entry_complete(game_id) == 0) return kRoomStartNotOffered;
    if (pregame_mask_fits(mask, count) == 0) return kRoomStartSeatsChanging;
    if (count < room_game_min_players(game_id)) return kRoomStartTooFew;
    if (count > room_game_max_players(game_id)) return kRoomStartTooMany;
    return kRoomStartFits;
}

int32_t pregame_start_allowed(int32_t mask, int32_t count) {
    return pregame_start_guard != 0 && pregame_fits(mask, count) != 0 ? 1 : 0;
}

}  // namespace shell
