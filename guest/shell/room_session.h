// The room session as a whole: a new session with its epoch, and the room
// fields kept in step with the seats (connected seats, the seats that play
// the selected game).
#pragma once

#include <cstdint>

namespace shell {

// A new session: the next epoch (1 for the first), revision 0, no pause, no
// seats, every game reset, the game and pack registries rebuilt (which
// clears the room and the selection) and the room's seat fields refreshed.
void session_new(void);

// `room_active_mask` and `room_connected_count` from the seats, passed on to
// the pregame card's seat panel and the catalog's focus.
void room_refresh_connected(void);

// The seats that play `game_id`: every assigned and connected seat when the
// game can seat the room, else none (mask and count 0).
void room_update_participants(int32_t game_id);

// The mask of the seats an outcome covers: the room's active mask while a
// participant mask or an active mask exists, else the fallback.
int32_t room_outcome_mask(int32_t fallback_mask);

// Records whether the host is away from the room's screens (at home, on the
// join help, in solo practice or the quick demo), which the room view tells
// the phones; a change sends every seat its view again.
void room_follow_host_presence(int32_t away);

}  // namespace shell
