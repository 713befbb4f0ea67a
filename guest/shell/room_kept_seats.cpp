// The room's phone seats over the host's trips away from the room's screens;
// see session_open.h.
#include "guest/guest_state.h"
#include "guest/shell/net_session.h"
#include "guest/shell/room_session.h"
#include "guest/shell/session_open.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kFirstPhoneSeat = 1;

void copy_seat_aside(int32_t seat) {
    room_kept_seats::assigned[seat] = session::seats::assigned[seat];
    room_kept_seats::connected[seat] = session::seats::connected[seat];
    room_kept_seats::client_id[seat] = session::seats::client_id[seat];
    room_kept_seats::stable_handle[seat] = session::seats::stable_handle[seat];
    room_kept_seats::last_processed_sequence[seat] = session::seats::last_processed_sequence[seat];
    room_kept_seats::left_order[seat] = session::seats::left_order[seat];
    room_kept_seats::connection[seat] = network_session_connection_seats[seat];
}

// A kept seat back in the session, bound to its connection while it has
// one; the view it is sent next is the new session's.
void put_seat_back(int32_t seat) {
    session::seats::assigned[seat] = 1;
    session::seats::connected[seat] = room_kept_seats::connected[seat];
    session::seats::client_id[seat] = room_kept_seats::client_id[seat];
    session::seats::stable_handle[seat] = room_kept_seats::stable_handle[seat];
    session::seats::last_processed_sequence[seat] = room_kept_seats::last_processed_sequence[seat];
    session::seats::left_order[seat] = room_kept_seats::left_order[seat];
    session::seats::grace_ticks[seat] = 0;  // set aside between games: no grace runs
    if (room_kept_seats::connection[seat] >= 1) net_bind_connection_seat(room_kept_seats::connection[seat], seat);
}

void forget_kept_seats(void) {
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        room_kept_seats::assigned[seat] = 0;
        room_kept_seats::connected[seat] = 0;
        room_kept_seats::client_id[seat] = 0;
        room_kept_seats::stable_handle[seat] = 0;
        room_kept_seats::last_processed_sequence[seat] = 0;
        room_kept_seats::left_order[seat] = 0;
        room_kept_seats::connection[seat] = -1;
    }
    room_seats_kept = 0;
}

}  // namespace

void room_keep_phone_seats(void) {
    // A local session's seats are the host's and the bot's, never the room's.
    if (room_seats_kept != 0 || network_session_local_only != 0 || solo_demo::active != 0) return;
    forget_kept_seats();
    for (int32_t seat = kFirstPhoneSeat; seat < kSeatCount; ++seat) {
        if (session::seats::assigned[seat] != 0) copy_seat_aside(seat);
    }
    room_seats_kept = 1;
}

int32_t room_session_reopen(void) {
    net_reset_session();
    session_new();
    reset_game_presentations();
    int32_t host = session_assign_seat(1, 1);
    if (room_seats_kept != 0) {
        bool any = false;
        for (int32_t seat = kFirstPhoneSeat; seat < kSeatCount; ++seat) {
            if (room_kept_seats::assigned[seat] == 0) continue;
            put_seat_back(seat);
            any = true;
        }
        forget_kept_seats();
        if (any) {
            session::revision += 1;
            room_refresh_connected();
        }
    }
    return host;
}

}  // namespace shell
