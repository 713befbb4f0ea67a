// The room session's eight seats: who sits where, which seats are connected,
// and which of them play the selected game. Seat 0 is the host's own player;
// a phone's seat takes its connection id as both client id and stable handle.
// Here is what a game reads of its seats; the session seats, drops and takes
// back a phone through guest/shell/session_seats.h.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr int32_t kSeatCount = 8;
// How long a game waits for a phone that dropped mid-game before counting it
// gone: ten seconds of frames, time enough for a page reload or a phone's
// brief trip out of the Wi-Fi.
inline constexpr int32_t kReconnectGraceTicks = 600;

// 1 when seat is 0..7, the mask is not negative and the seat's bit is set.
int32_t seat_mask_has(int32_t mask, int32_t seat);

// Every field of all eight seats to 0.
void session_clear_seats(void);
// The seat's stable handle; 0 for a seat outside 0..7 or free.
int32_t session_seat_stable_handle(int32_t seat);
// 1 when the seat is 0..7, assigned and connected.
int32_t session_seat_connected(int32_t seat);
// Mask and number of the seats that are assigned and connected.
int32_t session_connected_mask(void);
int32_t session_connected_count(void);
// Mask of the seats held for a phone that has gone: assigned, not connected.
int32_t session_departed_mask(void);
// The seats of a game's 8-seat playing mask that are held for a phone that
// has gone. The host and a practice bot are never among them.
int32_t session_departed_among(int32_t playing_mask);
// The reconnect grace a dropped seat has left, in ticks; 0 for a seat
// outside 0..7 or with no grace running.
int32_t session_seat_grace_left(int32_t seat);
// Of those, the seats a game counts gone: held for a phone that has not come
// back within its reconnect grace. A game waits for the others.
int32_t session_gone_mask(void);
// 1 when the seat's phone has dropped and the selected game, one that hears
// of a seat gone (seat_gone), still counts it in within its grace.
int32_t session_seat_waited_for(int32_t seat);
int32_t session_gone_among(int32_t playing_mask);
// The seats held for a phone that dropped during a game and is still within
// its reconnect grace: the host's cards and every page mark them
// "Reconnecting" from the drop to the phone's return, whether the game waits
// for them (seat_gone) or heard of the drop at once (seat_connection). Past
// the grace they are gone, and marked "Offline".
int32_t session_reconnecting_mask(void);
int32_t session_seat_reconnecting(int32_t seat);
// A view's away word for the seats of `playing_mask`: bits 0..7 those gone
// (past their grace), bits 8..15 those reconnecting (within it).
int32_t session_away_word(int32_t playing_mask);
// 1 when the seat plays the selected game (see seats.cpp).
int32_t seat_is_participant(int32_t seat);

}  // namespace shell
