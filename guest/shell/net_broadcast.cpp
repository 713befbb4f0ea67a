// Sending seats their views: one seat's update (its snapshot chunks) and the
// end-of-tick broadcast to every seat behind the session revision. A seat
// whose update failed keeps its old revision and is tried again at the next
// broadcast; there is no other retry.
#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/net_session.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/terminal_chunks.h"
#include "guest/stage/seats.h"

namespace shell {

// Every chunk rebuilds the whole snapshot, and nothing else runs between
// them, so the chunks of one update describe one state. A chunk is sent only
// when its own build succeeded: the outbound bytes of a failed build still
// hold the previous message.
int32_t net_send_seat_update(int32_t connection, int32_t seat) {
    if (net_build_snapshot_chunk(connection, seat, 0) == 0) return 0;
    int32_t chunks = network_session_snapshot_chunk_count;
    int32_t ok = net_send_outbound(connection);
    for (int32_t index = 1; index < chunks && index < kSnapshotMaxChunks; ++index) {
        if (net_build_snapshot_chunk(connection, seat, index) == 0 || net_send_outbound(connection) == 0) ok = 0;
    }
    return net_send_terminal_update(connection, seat, ok);
}

void net_mark_seat_sent(int32_t seat) {
    guest::checked_set(network_session_seat_snapshot_revisions, seat, session::revision);
}

int32_t net_seat_needs_update(int32_t seat) {
    if (seat < 0 || seat >= kSeatCount) return 0;
    if (network_session_connection_seats[seat] < 1 || session_seat_connected(seat) == 0) return 0;
    return network_session_seat_snapshot_revisions[seat] < session::revision ? 1 : 0;
}

int32_t net_all_seats_current(void) {
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (net_seat_needs_update(seat) != 0) return 0;
    }
    return 1;
}

int32_t net_finish_broadcast(void) {
    if (net_all_seats_current() == 0) return 0;
    network_session_broadcast_revision = session::revision;
    return 1;
}

void net_broadcast_reset(void) {
    network_session_broadcast_revision = -1;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) network_session_seat_snapshot_revisions[seat] = -1;
}

int32_t net_broadcast_snapshots(void) {
    if (network_session_local_only != 0) return 0;
    if (network_session_broadcast_revision == session::revision) return 1;
    bool failed = false;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) {
        if (net_seat_needs_update(seat) == 0) continue;
        if (net_send_seat_update(network_session_connection_seats[seat], seat) != 0) {
            net_mark_seat_sent(seat);
        } else {
            failed = true;
        }
    }
    if (failed || net_finish_broadcast() == 0) {
        network_session_last_result = 2;
        return 0;
    }
    return 1;
}

}  // namespace shell
