// The room view: the 16-word view of game 0 that a seat gets while no game
// is selected, or when it does not play the selected one.
//
//   0 layout version 1            8 catalog focus game (-1 when out of range)
//   1 role (below)                9 room_last_game_id
//   2 the seat                   10 room_catalog_focus_page
//   3 room_active_mask           11 room_catalog_focus_mode
//   4 room_connected_count       12 pregame_game_id
//   5 selected_game              13 room_host_away
//   6 room_participant_mask      14 pregame_active_mask
//   7 room_participant_count     15 pregame flags (below)
//
// Role: 3 while a pregame card is shown, else 2 when a game is selected and
// the seat's bit of the participant mask is clear, else 1. Pregame flags:
// bit 0 loading, bit 1 unavailable, bit 2 help expanded, bit 3 start guard.
// Word 13 is 1 while the host is away from the room's screens (home, the
// join help, solo practice or the quick demo): the phones keep their seats
// and their pages say so.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr int32_t kRoomViewWords = 16;
inline constexpr int32_t kRoomViewHashConstant = 23;

enum RoomViewRole : int32_t {
    kRoomViewRoomMember = 1,
    kRoomViewSpectator = 2,
    kRoomViewPregame = 3,
};

int32_t room_view_role(int32_t seat);
int32_t room_view_pregame_flags(void);
// Writes the seat's room view into words[0..15].
void room_view_fill(int32_t seat, int32_t (&words)[kRoomViewWords]);
// The room view of a seat set aside while a local session holds the session
// (room_waiting.h): the room as it opens again, the host and every connected
// seat set aside in it, no game, no catalog focus (-1), the host away.
void room_view_fill_set_aside(int32_t seat, int32_t (&words)[kRoomViewWords]);

}  // namespace shell
