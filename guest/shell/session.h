// The room session and its seats: the operations the guest's entries call, for
// now placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// A new session: rebuilds the game and pack registries among the rest.
void session_new(void);
// Seats a client in the first free seat (the host, 1 and 1, gets seat 0).
int32_t session_assign_seat(int32_t client_id, int32_t stable_handle);
// Seats assigned and connected, 0 to 8.
int32_t session_connected_count(void);

// The seat selects a game (0 deselects); the session's result.
int32_t session_seat_select_game(int32_t seat, int32_t game_id);
// The seat starts the selected game with this seed; the session's result.
int32_t session_seat_start(int32_t seat, int32_t seed);
// The seat starts the selected game with seed 1; the session's result.
int32_t session_seat_start_seed_one(int32_t seat);
// The seat asks for a rematch with this seed; the session's result.
int32_t session_seat_rematch_request(int32_t seat, int32_t seed);
}  // namespace shell
