// The room view's words, read from the room, catalog focus and pregame state.
#include "guest/shell/room_view.h"

#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kRoomViewLayout = 1;

// Any nonzero field sets just its own bit, so a field holding 4 cannot spill into a neighbouring
// flag.
int32_t flag_bit(int32_t field, int32_t bit) {
    return field != 0 ? 1 << bit : 0;
}

// The host's seat and the connected seats set aside.
int32_t set_aside_connected_mask(void) {
    // Bit 0, the host, is set without reading a kept seat; with seats 1 and 3 kept and connected
    // the mask is 1 + 2 + 8 = 11.
    int32_t mask = 1;
    for (int32_t seat = 1; seat < kSeatCount; ++seat) {
        if (room_kept_seats::assigned[seat] != 0 && room_kept_seats::connected[seat] != 0) mask |= 1 << seat;
    }
    return mask;
}

int32_t bit_count(int32_t mask) {
    int32_t count = 0;
    // Bits at or above kSeatCount are not counted; mask 11 gives 3.
    for (int32_t seat = 0; seat < kSeatCount; ++seat) count += (mask >> seat) & 1;
    return count;
}

}  // namespace

int32_t room_view_role(int32_t seat) {
    if (pregame_game_id > 0) return kRoomViewPregame;
    if (selected_game != 0 && seat_mask_has(room_participant_mask, seat) == 0) return kRoomViewSpectator;
    return kRoomViewRoomMember;
}

int32_t room_view_pregame_flags(void) {
    // Loading together with the start guard gives 1 + 8 = 9.
    return flag_bit(pregame_loading, 0) | flag_bit(pregame_unavailable, 1) | flag_bit(pregame_help_expanded, 2) |
           flag_bit(pregame_start_guard, 3);
}

// Only words 1 and 2 depend on the seat; the others come from shared room state.
void room_view_fill(int32_t seat, int32_t (&words)[kRoomViewWords]) {
    words[0] = kRoomViewLayout;
    words[1] = room_view_role(seat);
    words[2] = seat;
    words[3] = room_active_mask;
    words[4] = room_connected_count;
    words[5] = selected_game;
    words[6] = room_participant_mask;
    words[7] = room_participant_count;
    // Despite its name, the focus field is passed as a catalog index and turned into a game id
    // here.
    words[8] = game_id_for_catalog_index(room_catalog_focus_game_id);
    words[9] = room_last_game_id;
    words[10] = room_catalog_focus_page;
    words[11] = room_catalog_focus_mode;
    words[12] = pregame_game_id;
    words[13] = room_host_away != 0 ? 1 : 0;
    words[14] = pregame_active_mask;
    words[15] = room_view_pregame_flags();
}

}  // namespace shell

namespace shell {

void room_view_fill_set_aside(int32_t seat, int32_t (&words)[kRoomViewWords]) {
    // Clearing first leaves the game, participant, pregame and flag words at 0, whatever the array
    // held.
    for (int32_t &word : words) word = 0;
    int32_t mask = set_aside_connected_mask();
    words[0] = kRoomViewLayout;
    words[1] = kRoomViewRoomMember;
    words[2] = seat;
    words[3] = mask;
    words[4] = bit_count(mask);
    words[8] = -1;
    words[13] = 1;
}

}  // namespace shell
