// Acceptance of a phone's envelope and the response it gets. The first
// failing rule decides; a refused envelope is answered with nothing, but a
// join is always answered: seated, told to wait while a game is on, or told
// that the room is full.
#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/command_validation.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/net_host.h"
#include "guest/shell/net_session.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/room_waiting.h"
#include "guest/shell/seat_rule.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/seats.h"
#include "runtime/state_key.h"

namespace shell {

namespace {

namespace decoded = network_decoded_envelope;

constexpr uint32_t kOutboundKey = talvex::fnv1a("network_session_outbound_bytes");
constexpr int32_t kAccepted = 1;
constexpr int32_t kIgnored = 2;
constexpr int32_t kNoSeat = -1;

int32_t payload_word(int32_t index) {
    return guest::checked_get(decoded::payload_words, index);
}

bool in_range(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The room's identity: the selected game's pack and versions, and the
// session epoch. Commands must carry it exactly. A join is judged by the
// seat it asks for, whatever game it last saw, and is answered with the
// room's identity: a page back from a drop or a reload cannot know whether
// its game is still on. It may leave its epoch 0: a phone that has no seat
// yet cannot know the epoch, which every new session raises, so 0 names the
// current one.
bool matches_room(void) {
    if (decoded::kind == kEnvelopeJoin) {
        return decoded::session_epoch == 0 || decoded::session_epoch == session::session_epoch;
    }
    if (decoded::pack_id != game_registry_pack_id(selected_game)) return false;
    if (decoded::rules_version != game_registry_rules_version()) return false;
    if (decoded::snapshot_version != game_registry_selected_value()) return false;
    return decoded::session_epoch == session::session_epoch;
}

// Exactly `count` payload words (the kind and its arguments), with arg0 and
// arg1 in their ranges where given.
bool payload_is(int32_t count, int32_t low0, int32_t high0, int32_t low1 = 0, int32_t high1 = 0) {
    if (decoded::payload_count != count) return false;
    if (count >= 2 && !in_range(payload_word(1), low0, high0)) return false;
    if (count >= 3 && !in_range(payload_word(2), low1, high1)) return false;
    return true;
}

// The per-kind payload checks made when a command arrives; kinds 1 to 6 and
// 8 take any 1 to 3 words.
bool command_payload_fits(int32_t kind) {
    switch (kind) {
        case 7:
            return payload_is(3, 0, 31, 0, 31);
        case 9:
            return payload_is(2, 0, 5);
        case 10:
            return payload_is(3, 0, 767, 0, 1);
        case 11:
            return payload_is(2, 0, 5);
        case 12:
            return payload_is(2, 0, 3);
        case 13:
            return payload_is(2, 0, 7);
        case 14:
            return payload_is(3, 0, 63, 0, 319);
        case 15:
            return payload_is(3, 0, 1000000, 0, 6);
        case 16:
            return payload_is(3, -1024, 1024, -1024, 1024);
        case 17:
            return payload_is(2, 0, 1);
        case 18:
            return payload_is(2, 1, 1000000);
        case 19:
            return payload_is(2, 0, 1);
        case 20:
            return payload_is(1, 0, 0);
        default:
            return true;
    }
}

// Records the answer for the poll and stages it; a response that does not
// encode is a refusal, so nothing stale is ever sent in its place.
int32_t answer(int32_t connection, int32_t seat, int32_t sequence, int32_t result) {
    network_session_response_seat = seat;
    network_session_response_sequence = sequence;
    network_session_response_result = result;
    if (net_build_response(connection, seat, sequence, result) == 0) return kIgnored;
    network_session_last_connection = connection;
    return kAccepted;
}

// A phone beyond the last seat is told at once that the room is full: a
// response with no seat, sent here, since there is no seat whose view could
// follow it. The join itself stays refused.
int32_t answer_room_full(int32_t connection) {
    if (net_build_response(connection, -1, decoded::sequence, kResultRoomFull) != 0) net_send_outbound(connection);
    return kIgnored;
}

// No new players while a game is on: a phone that holds no seat is told so
// at once (no seat, wrong phase) and seated when the game is left for the
// lobby (room_waiting.h) in the seat promised to it now.
int32_t answer_game_on(int32_t connection) {
    room_wait_for_seat(connection);
    return answer(connection, kNoSeat, decoded::sequence, kResultWrongPhase);
}

// The phone's own seat taken back, whatever the room is doing; a join for a
// seat still connected is ignored.
int32_t take_own_seat(int32_t connection, int32_t seat) {
    if (session_reconnect_seat(seat, connection, connection) == 0) return kIgnored;
    if (net_bind_connection_seat(connection, seat) == 0) return kIgnored;
    return answer(connection, seat, decoded::sequence, 0);
}

// Where the join sits is the seat rule's (seat_rule.h): its own seat back;
// else, for a newcomer, the seat the rule gives it, leaving out the seats
// promised to the phones waiting before it: taken at once between games,
// promised while a game is on (never one kept for a player of the game who
// may come back to it); with none left, the room is full. The seat
// the join names does not matter: a phone whose seat went to another phone
// joins anew rather than waiting for a seat that is no longer its own.
int32_t accept_join(int32_t connection) {
    if (decoded::connection_handle != 0 && decoded::connection_handle != connection) return kIgnored;
    if (!in_range(decoded::seat_handle, -1, kSeatCount - 1) || decoded::payload_count != 0) return kIgnored;
    if (selected_game != 0 && room_is_waiting(connection) != 0) return answer_game_on(connection);
    room_forget_waiting(connection);
    const SeatTable table = session_seat_table();
    int32_t promised = seat_rule_promised_mask(table);
    int32_t seat = seat_rule_own_seat(table, connection, promised);
    if (seat >= 0) return take_own_seat(connection, seat);
    seat = seat_rule_newcomer_seat(table, promised | seat_rule_kept_for_play());
    if (seat < 0) return answer_room_full(connection);
    if (selected_game != 0) return answer_game_on(connection);
    if (session_seat_phone(seat, connection) == 0 || net_bind_connection_seat(connection, seat) == 0) return kIgnored;
    return answer(connection, seat, decoded::sequence, 0);
}

int32_t accept_command(int32_t connection) {
    int32_t seat = decoded::seat_handle;
    if (decoded::game_id != selected_game) return kIgnored;
    if (decoded::connection_handle != connection || !in_range(seat, 0, kSeatCount - 1) ||
        net_seat_of_connection(connection) != seat) {
        return kIgnored;
    }
    if (!in_range(decoded::payload_count, 1, 3)) return kIgnored;
    int32_t kind = command_kind_from_wire(payload_word(0));
    if (!command_payload_fits(kind)) return kIgnored;
    if (kind == 16 && !in_range(selected_game, 21, 30)) return kIgnored;
    if (command_kind_valid(kind) == 0) return kIgnored;
    int32_t arg0 = decoded::payload_count > 1 ? payload_word(1) : 0;
    int32_t arg1 = decoded::payload_count > 2 ? payload_word(2) : 0;
    // The connection id is both the client id and the stable handle the seat
    // must hold; a command the session refuses is still answered.
    int32_t result = session_submit_for_seat(decoded::session_epoch, connection, seat, connection, decoded::sequence,
                                             kind, arg0, arg1);
    int32_t accepted = answer(connection, seat, decoded::sequence, result);
    if (accepted == kAccepted) network_session_last_result = kAccepted;
    return accepted;
}

}  // namespace

int32_t net_accept_envelope(int32_t connection) {
    if (network_session_local_only != 0 || !matches_room()) return kIgnored;
    if (decoded::kind == kEnvelopeJoin) return accept_join(connection);
    if (decoded::kind == kEnvelopeCommand) return accept_command(connection);
    return kIgnored;
}

int32_t net_build_response(int32_t connection, int32_t seat, int32_t sequence, int32_t result) {
    envelope_reset();
    network_envelope::kind = kEnvelopeResponse;
    envelope_set_identity(snapshot_game_for_seat(seat), connection, seat);
    network_envelope::sequence = sequence;
    network_envelope::ack = guest::checked_get(session::seats::last_processed_sequence, seat);
    network_envelope::payload_count = 2;
    network_envelope::payload_words[0] = result;
    network_envelope::payload_words[1] = session::revision;
    return envelope_encode_bytes() == kEnvelopeValid ? 1 : 0;
}

int32_t net_send_outbound(int32_t connection) {
    network_session_last_send_result = net_host().send(connection, kOutboundKey, kEnvelopeBytes);
    return network_session_last_send_result == 0 ? 1 : 0;
}

}  // namespace shell
