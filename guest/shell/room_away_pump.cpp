// The room's phones answered from the seats set aside while the host is in
// solo practice or the quick demo; see room_waiting.h. The local session's
// seats (the host's and the bot's) are never touched: everything here reads
// and writes the seats set aside, which the room's session takes back when
// the host returns.
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/net_host.h"
#include "guest/shell/net_session.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/room_view.h"
#include "guest/shell/room_waiting.h"
#include "guest/shell/seat_rule.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/seats.h"
#include "runtime/state_key.h"

namespace shell {

namespace {

namespace decoded = network_decoded_envelope;
namespace kept = room_kept_seats;

constexpr uint32_t kEventFieldsKey = talvex::fnv1a("network_session_event_fields");
constexpr uint32_t kEventBytesKey = talvex::fnv1a("network_session_event_bytes");
constexpr int32_t kEventFields = 3;
constexpr int32_t kFirstPhoneSeat = 1;
constexpr int32_t kNoSeat = -1;
// The room set aside has no game: its envelopes carry game 0's identity.
constexpr int32_t kRoomGame = 0;

int32_t set_aside_seat_of_connection(int32_t connection) {
    for (int32_t seat = kFirstPhoneSeat; seat < kSeatCount; ++seat) {
        if (kept::assigned[seat] != 0 && kept::connection[seat] == connection) return seat;
    }
    return kNoSeat;
}

int32_t send_response(int32_t connection, int32_t seat, int32_t sequence) {
    envelope_reset();
    network_envelope::kind = kEnvelopeResponse;
    envelope_set_identity(kRoomGame, connection, seat);
    network_envelope::sequence = sequence;
    network_envelope::ack = kept::last_processed_sequence[seat];
    network_envelope::payload_count = 2;
    network_envelope::payload_words[0] = 0;
    network_envelope::payload_words[1] = session::revision;
    return envelope_encode_bytes() == kEnvelopeValid ? net_send_outbound(connection) : 0;
}

// The room view of a seat set aside, one chunk of 16 words.
int32_t send_view(int32_t connection, int32_t seat) {
    if (private_snapshot_build_set_aside(seat, session::revision) == 0) return 0;
    envelope_reset();
    network_envelope::kind = kEnvelopeSnapshotChunk;
    envelope_set_identity(kRoomGame, connection, seat);
    network_envelope::chunk_index = 0;
    network_envelope::chunk_count = 1;
    network_envelope::authoritative_revision = session::revision;
    network_envelope::authoritative_hash = private_snapshot::state_hash;
    network_envelope::payload_count = kRoomViewWords;
    for (int32_t k = 0; k < kRoomViewWords; ++k) network_envelope::payload_words[k] = private_snapshot::words[k];
    return envelope_encode_bytes() == kEnvelopeValid ? net_send_outbound(connection) : 0;
}

// Every seat set aside is taken by a phone in it: the newcomer is told the
// room is full, as it would be in the room, and lets the room go.
void send_room_full(int32_t connection, int32_t sequence) {
    envelope_reset();
    network_envelope::kind = kEnvelopeResponse;
    envelope_set_identity(kRoomGame, connection, kNoSeat);
    network_envelope::sequence = sequence;
    network_envelope::payload_count = 2;
    network_envelope::payload_words[0] = kResultRoomFull;
    network_envelope::payload_words[1] = session::revision;
    if (envelope_encode_bytes() == kEnvelopeValid) net_send_outbound(connection);
}

void let_seat_go(int32_t seat) {
    seat_rule_mark_left(kept_seat_table(), seat);
    kept::connection[seat] = -1;
}

// The seat the seat rule gives the phone among the seats set aside (its own
// back, else a newcomer's), with the answer and the view at once. True when
// a seat changed hands or came back.
bool seat_phone(int32_t connection, int32_t sequence) {
    const SeatTable table = kept_seat_table();
    room_forget_waiting(connection);
    int32_t seat = seat_rule_seat_for(table, connection, 0);
    if (seat == kNoSeat) {
        send_room_full(connection, sequence);
        return false;
    }
    if (kept::assigned[seat] == 0 || kept::stable_handle[seat] != connection) {
        seat_rule_seat_phone(table, seat, connection);
    }
    kept::connected[seat] = 1;
    kept::client_id[seat] = connection;
    kept::connection[seat] = connection;
    if (send_response(connection, seat, sequence) == 0 || send_view(connection, seat) == 0) let_seat_go(seat);
    return true;
}

bool join_fits(int32_t connection) {
    return decoded::kind == kEnvelopeJoin && (decoded::connection_handle == 0 || decoded::connection_handle == connection) &&
           decoded::seat_handle >= -1 && decoded::seat_handle < kSeatCount && decoded::payload_count == 0;
}

// One event: true when a seat set aside changed.
bool handle_event(void) {
    int32_t kind = network_session_event_fields[0];
    int32_t connection = network_session_event_fields[1];
    if (kind == kNetEventDisconnected) {
        room_forget_waiting(connection);
        seat_rule_phone_gone(kept_seat_table(), connection);
        int32_t seat = set_aside_seat_of_connection(connection);
        if (seat == kNoSeat) return false;
        let_seat_go(seat);
        return true;
    }
    if (kind != kNetEventMessage || envelope_decode_bytes(network_session_event_fields[2]) != kEnvelopeValid) {
        return false;
    }
    return join_fits(connection) && seat_phone(connection, decoded::sequence);
}

// Phones told that a game was on before the host left it for a local mode.
bool seat_waiting_phones(void) {
    bool changed = false;
    while (room_waiting_connections[0] >= 1) changed = seat_phone(room_waiting_connections[0], 0) || changed;
    return changed;
}

void send_every_view(void) {
    for (int32_t seat = kFirstPhoneSeat; seat < kSeatCount; ++seat) {
        if (kept::assigned[seat] == 0 || kept::connected[seat] == 0 || kept::connection[seat] < 1) continue;
        if (send_view(kept::connection[seat], seat) == 0) let_seat_go(seat);
    }
}

}  // namespace

void room_serve_while_away(void) {
    if (room_seats_kept == 0) return;
    bool changed = seat_waiting_phones();
    for (int32_t handled = 0; handled < kNetEventsPerTick; ++handled) {
        if (net_host().poll(kEventFieldsKey, kEventFields, kEventBytesKey, kEnvelopeBytes) < 1) break;
        changed = handle_event() || changed;
    }
    if (changed) send_every_view();
}

}  // namespace shell
