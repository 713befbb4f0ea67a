// Opening a fresh session on this computer, for solo practice and the quick
// demo: the network session is forgotten first, so no phone stays bound to a
// seat of the new session, and every game's presentation starts over, so
// that none holds a revision of the old session and refuses the new one's
// lower revisions.
//
// The room's phones keep their seats over the host's trips away from the
// room's screens (home, the join help, solo practice, the quick demo): the
// phone seats are set aside before a local session replaces the room's, and
// the room's session opened again afterwards puts them back, each bound to
// its connection, with its colour and name, so that the host's next invite
// counts them at once and no phone has to join again.
#pragma once

#include <cstdint>

namespace shell {

// Every game's presentation layer back to its start.
void reset_game_presentations(void);
// The network session reset, a new session and every presentation reset.
void session_open_fresh(void);

// Sets the room's phone seats (1..7) aside with their connections, unless
// they already are or the session is a local one.
void room_keep_phone_seats(void);
// A fresh room session: the network session reset, a new session with every
// presentation reset, the host at seat 0 and the seats set aside put back.
// The host's seat (0), or -1 when it could not be assigned.
int32_t room_session_reopen(void);

}  // namespace shell
