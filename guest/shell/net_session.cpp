// The pump's state and its polls: reset, the room server's status,
// connection bindings, and what a polled event leads to.
#include "guest/shell/net_session.h"

#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/net_host.h"
#include "guest/shell/room_waiting.h"
#include "guest/shell/seat_rule.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
#include "runtime/state_key.h"

namespace shell {

namespace {

constexpr uint32_t kEventFieldsKey = talvex::fnv1a("network_session_event_fields");
constexpr uint32_t kEventBytesKey = talvex::fnv1a("network_session_event_bytes");
constexpr int32_t kEventFields = 3;

constexpr int32_t kNoEvent = 0;
constexpr int32_t kHandled = 1;
constexpr int32_t kIgnored = 2;
constexpr int32_t kClosed = 3;

int32_t store(int32_t result) {
    network_session_last_result = result;
    return result;
}

// A message: decoded, accepted, answered, then the sender's view follows
// (none for a phone told to wait for a seat).
int32_t handle_message(int32_t connection, int32_t length) {
    if (envelope_decode_bytes(length) != kEnvelopeValid) return store(kIgnored);
    int32_t accepted = store(net_accept_envelope(connection));
    if (accepted != kHandled) return accepted;
    if (net_send_outbound(connection) == 0) return store(kIgnored);
    int32_t seat = network_session_response_seat;
    if (seat < 0) return network_session_last_result;  // no seat yet: no view to send
    if (net_send_seat_update(connection, seat) == 0) return store(kIgnored);
    net_mark_seat_sent(seat);
    return network_session_last_result;
}

// Polls one event and handles it; `polled` is false when none was waiting
// (or none could be read).
int32_t poll_and_handle(bool &polled) {
    polled = net_host().poll(kEventFieldsKey, kEventFields, kEventBytesKey, kEnvelopeBytes) >= 1;
    if (!polled) return store(kNoEvent);
    int32_t kind = network_session_event_fields[0];
    int32_t connection = network_session_event_fields[1];
    switch (kind) {
        case kNetEventDisconnected:
            return store(net_connection_closed(connection));
        case kNetEventConnected:
            return store(kHandled);  // a seat is taken only by a join
        case kNetEventMessage:
            return handle_message(connection, network_session_event_fields[2]);
        default:
            return store(kIgnored);
    }
}

}  // namespace

void net_reset_session(void) {
    network_session_local_only = 0;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        network_session_connection_seats[seat] = -1;
        network_session_terminal_last_sent_revisions[seat] = -1;
        network_session_seat_snapshot_revisions[seat] = -1;
    }
    network_session_last_result = 0;
    network_session_last_connection = 0;
    network_session_last_send_result = 0;
    network_session_response_seat = -1;
    network_session_response_sequence = 0;
    network_session_response_result = 7;
    network_session_snapshot_word_count = 0;
    network_session_snapshot_chunk_count = 0;
    network_session_snapshot_hash = 0;
    network_session_terminal_chunk_count = 0;
    network_session_terminal_hash = 0;
    network_session_terminal_last_sent_revision = -1;
    network_session_broadcast_revision = -1;
}

int32_t net_host_status(void) {
    return net_host().status();
}

int32_t net_host_port(void) {
    return net_host().port();
}

int32_t net_host_address(void) {
    return net_host().address();
}

int32_t net_poll_event(void) {
    bool polled = false;
    return poll_and_handle(polled);
}

// The phones that waited for a game to end are seated before any newcomer
// is heard, and again after the events (a game left meanwhile).
int32_t net_pump_events(void) {
    room_seat_waiting_phones();
    int32_t outcome = kNoEvent;
    for (int32_t handled = 0; handled < kNetEventsPerTick; ++handled) {
        bool polled = false;
        int32_t result = poll_and_handle(polled);
        if (!polled) break;
        outcome = result;
    }
    room_seat_waiting_phones();
    return store(outcome);
}

int32_t net_connection_closed(int32_t connection) {
    room_forget_waiting(connection);
    if (network_session_local_only != 0) return kIgnored;
    seat_rule_phone_gone(session_seat_table(), connection);
    int32_t seat = net_seat_of_connection(connection);
    if (seat < 0) return kIgnored;
    session_disconnect_seat(seat, session_seat_stable_handle(seat));
    network_session_connection_seats[seat] = -1;
    return kClosed;
}

int32_t net_bind_connection_seat(int32_t connection, int32_t seat) {
    if (seat < 0 || seat >= kSeatCount || connection < 1) return 0;
    network_session_connection_seats[seat] = connection;
    network_session_terminal_last_sent_revisions[seat] = -1;
    return 1;
}

// Unbound seats hold -1, so only a real connection id (1 or more) can match.
int32_t net_seat_of_connection(int32_t connection) {
    if (connection < 1) return -1;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (network_session_connection_seats[seat] == connection) return seat;
    }
    return -1;
}

int32_t command_kind_valid(int32_t kind) {
    return kind >= 1 && kind <= 20 ? 1 : 0;
}

int32_t command_kind_from_wire(int32_t word) {
    return command_kind_valid(word) != 0 ? word : 0;
}

}  // namespace shell
