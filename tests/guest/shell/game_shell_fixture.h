// The host's game in play, as the in-game shell's tests start from it.
#pragma once

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"

namespace guest_test {

// Tic-tac-toe started in a room of two (the host and a friend), on the
// playing screen with the room's server up, seat 0 to move.
inline void host_plays_tic_tac_toe(void) {
    set_connected_seats(2);
    room_active_mask = 0b11;
    selected_game = 1;
    app::game_started = 1;
    app::lobby = 2;
    app::network_status = 1;
    tic_tac_toe::phase = 1;
    tic_tac_toe::current_seat = 0;
    tic_tac_toe::winner_seat = -1;
}

}  // namespace guest_test
