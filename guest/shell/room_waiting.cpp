// The phones that wait for a seat while a game is on; see room_waiting.h.
#include "guest/shell/room_waiting.h"

#include <iterator>

#include "guest/guest_state.h"
#include "guest/shell/net_session.h"
#include "guest/shell/seat_rule.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kWaitingPlaces = static_cast<int32_t>(std::size(room_waiting_connections));
constexpr int32_t kNoConnection = 0;

// A seat taken without a join: the response echoes no request's sequence.
constexpr int32_t kUnaskedSequence = 0;
constexpr int32_t kNoSeat = -1;

// The seat rule promised every waiting phone a seat; should none be left
// after all, the phone is told the room is full, as a join in the lobby
// would be, rather than left waiting for a seat that may never come.
void answer_room_full(int32_t connection) {
    if (net_build_response(connection, kNoSeat, kUnaskedSequence, kResultRoomFull) != 0) net_send_outbound(connection);
}

// The seat the rule gives the phone: its own taken back, or a newcomer's.
bool take_seat(int32_t seat, int32_t connection) {
    if (seat < 0 || session_seat_connected(seat) != 0) return false;
    if (session_seat_stable_handle(seat) == connection) return session_reconnect_seat(seat, connection, connection) != 0;
    return session_seat_phone(seat, connection) != 0;
}

// Seats the phone as promised while it waited and sends it the response and
// view a join gets.
void seat_and_answer(int32_t connection) {
    int32_t seat = seat_rule_seat_for(session_seat_table(), connection, 0);
    if (!take_seat(seat, connection)) {
        answer_room_full(connection);
        return;
    }
    net_bind_connection_seat(connection, seat);
    network_session_response_seat = seat;
    network_session_response_sequence = kUnaskedSequence;
    network_session_response_result = 0;
    bool sent = net_build_response(connection, seat, kUnaskedSequence, 0) != 0 && net_send_outbound(connection) != 0;
    if (!sent) {
        net_connection_closed(connection);
    } else if (net_send_seat_update(connection, seat) != 0) {
        net_mark_seat_sent(seat);
    }
}

}  // namespace

// The list keeps the order the phones came in, which the seat rule's
// promises follow: a newcomer goes last, and a phone forgotten closes its gap.
void room_wait_for_seat(int32_t connection) {
    if (connection < 1 || room_is_waiting(connection) != 0) return;
    for (int32_t place = 0; place < kWaitingPlaces; ++place) {
        if (room_waiting_connections[place] != kNoConnection) continue;
        room_waiting_connections[place] = connection;
        return;
    }
}

void room_forget_waiting(int32_t connection) {
    if (connection < 1) return;
    int32_t kept = 0;
    for (int32_t place = 0; place < kWaitingPlaces; ++place) {
        int32_t waiting = room_waiting_connections[place];
        if (waiting != kNoConnection && waiting != connection) room_waiting_connections[kept++] = waiting;
    }
    while (kept < kWaitingPlaces) room_waiting_connections[kept++] = kNoConnection;
}

int32_t room_is_waiting(int32_t connection) {
    if (connection < 1) return 0;
    for (int32_t place = 0; place < kWaitingPlaces; ++place) {
        if (room_waiting_connections[place] == connection) return 1;
    }
    return 0;
}

// In the order the phones came; a connection that holds a seat already (its
// phone joined again meanwhile) keeps it.
void room_seat_waiting_phones(void) {
    if (selected_game != 0 || network_session_local_only != 0 || room_seats_kept != 0) return;
    while (room_waiting_connections[0] != kNoConnection) {
        int32_t connection = room_waiting_connections[0];
        room_forget_waiting(connection);
        if (net_seat_of_connection(connection) < 0) seat_and_answer(connection);
    }
}

}  // namespace shell
