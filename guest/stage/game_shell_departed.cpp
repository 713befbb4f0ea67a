// A two-player game whose other player's phone has left: the game cannot
// go on without them, so the host's status says so and where Back leads
// instead of telling the host to watch for a move that will not come. The
// seat stays held for the phone in the lobby (the invite's "Their seat is
// saved").
#include "guest/core/guest_text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/room_games.h"

namespace shell {

namespace {

constexpr int32_t kTwoPlayers = 2;

}  // namespace

int32_t game_shell_opponent_departed(void) {
    using namespace game_shell_state;
    if (active == 0 || status != kShellPlaying || connection_state == kShellLocal) return 0;
    if (room_game_max_players(game_id) != kTwoPlayers) return 0;
    // The two players may sit in any two seats: the friend is the other
    // player, in whichever seat the game's map gives it.
    int32_t viewer = game_player_of_seat(viewer_seat);
    if (viewer < 0 || viewer > 1) return 0;
    return ui_seat_departed(game_seat_of_player(1 - viewer));
}

uint32_t game_shell_departed_title(void) {
    return guest::text_key("Friend's phone left");
}

uint32_t game_shell_departed_hint(void) {
    return guest::text_key("Back: lobby, seat kept.");
}

}  // namespace shell
