// Phones the room cannot seat yet, and the room served while the host is
// away in a local session. Which seat a phone gets is the seat rule's
// (seat_rule.h) on every path here.
//
// A join from a newcomer while a game is selected is answered at once: when
// the seat rule has a seat to promise it (counting the seats promised to the
// phones already waiting), a response with no seat (seat -1) and result 12
// (wrong phase), so the page can say that a game is on and that it joins
// when the host is back in the lobby; else the room is full (result 15). The
// room remembers the waiting connections in the order they came and seats
// each itself in its promised seat, sending the response and view a join
// gets, as soon as no game is selected; a closed connection is forgotten.
//
// While solo practice or the quick demo holds the session, the room's phone
// seats are set aside (session_open.h). The room still answers its phones
// then, from the seats set aside: a phone that comes back takes its own seat
// again, a new phone the seat the rule gives it, and each is sent the room
// view of a room with no game whose host stepped away (word 13), so its page
// says its seat is kept. The room's session, opened again when the host
// comes back, holds every one of those seats.
#pragma once

#include <cstdint>

namespace shell {

// Remembers a connection that waits for a seat (once; nothing when every
// place of the list is taken: the page then asks again on its own).
void room_wait_for_seat(int32_t connection);
// Forgets a waiting connection (it closed, or it was seated).
void room_forget_waiting(int32_t connection);
// 1 when the connection waits for a seat.
int32_t room_is_waiting(int32_t connection);
// The room's own session with no game selected: each waiting connection, in
// the order they came, is given the seat the rule promised it, answered and
// sent its view. A connection whose
// answer cannot be sent leaves its seat disconnected, as a closed one does.
void room_seat_waiting_phones(void);

// The room's events while a local session holds the session and the phone
// seats are set aside: at most kNetEventsPerTick a tick, joins answered from
// the seats set aside, closed connections let go of theirs, waiting phones
// given a seat; every phone in a seat set aside is sent the room's view again
// when one of them changed. Does nothing while no seats are set aside.
void room_serve_while_away(void);

}  // namespace shell
