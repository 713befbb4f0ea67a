// The host's game in play, as the in-game shell's tests start from it.
#pragma once

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"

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

// A two-player game on the host's screen in a room, the friend (seat 1) to
// move, whose phone has left: the seat is held for it, not connected.
inline void friends_phone_left_mid_game(int32_t game_id) {
    set_connected_seats(2);
    session::seats::connected[1] = 0;
    shell::game_shell_open(game_id, 1, 0, 1, 1, 1, 1, 1, 0);
}

// A game over on the host's screen: the shell at its results, with the card
// still held back while the final position stands alone, or, with
// `card_shown`, past that hold and on the screen.
inline void host_game_over(int32_t game_id, bool card_shown) {
    shell::game_shell_open(game_id, 0, 0, -1, 1, 1, 2, shell::kShellResults, 0);
    shell::game_shell_set_terminal(1, 1, 1, 1, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    game_shell_state::results_wait_ticks = 0;
    game_shell_state::results_settled_ticks = card_shown ? 90 : 0;
}

}  // namespace guest_test
