// The session's seat changes (session_seats.cpp); what a game reads of its
// seats is below, in guest/stage/seats.h.
#pragma once

#include <cstdint>

namespace shell {

// Seats a client where the seat rule puts a newcomer (seat_rule.h): the
// seat, or -1 when the client or handle is below 1, a game is selected, the
// handle is already seated, or every seat is taken by a connected player.
int32_t session_assign_seat(int32_t client_id, int32_t stable_handle);
// Seats a phone in the seat the seat rule chose for it, free or held for a
// phone that left, its connection id its client id and stable handle: 1, or
// 0 while a game is selected, for a seat outside 1..7 or a connected one.
int32_t session_seat_phone(int32_t seat, int32_t connection);
// Takes back a disconnected seat whose stable handle matches: 1, else 0.
int32_t session_reconnect_seat(int32_t seat, int32_t client_id, int32_t stable_handle);
// Marks a connected seat disconnected when the handle matches: 1, else 0.
// While a game is selected the seat's reconnect grace starts: the game hears
// of the drop at once only when its row asks to (seat_connection); it counts
// the player gone (seat_gone) once the grace has run out.
int32_t session_disconnect_seat(int32_t seat, int32_t stable_handle);
// Runs the reconnect grace of every dropped seat down by `ticks`; a seat
// whose grace runs out is gone for the selected game, which is told. 1 when
// some seat went, else 0. The session calls it while a game runs unpaused.
int32_t session_reconnect_grace_step(int32_t ticks);

}  // namespace shell
