/*
 * Seat disconnects and reconnects, and the session-wide events pause, focus
 * lost and rematch. Each starts a new epoch for the seats it touches, so
 * that inputs sent before it are refused as stale.
 */
#include "realtime/realtime_session.h"

#include "realtime/session_storage.h"

namespace talvex::realtime {

SeatChangeResult change_seat_connection(Session &session, int32_t seat, bool connected) {
    /* The range comes first: the seat may be far outside the seat arrays. */
    if (seat < 0 || seat >= session.settings.seat_count) return SeatChangeResult::seat_out_of_range;
    if (session.epochs[seat] >= kCounterLimit) return SeatChangeResult::epoch_exhausted;

    ++session.epochs[seat];
    session.connected[seat] = connected ? 1 : 0;
    session.controls[seat] = ControlWord{};
    empty_slots_if(session, [&](const RealtimeInput &pending) { return pending.seat == seat; });
    session.scheduled_sequence[seat] = 0;
    session.applied_sequence[seat] = 0;
    remove_conflicts_if(session, [&](const InputIdentity &entry) { return entry.seat == seat; });

    const auto code = connected ? SessionEventCode::seat_reconnected : SessionEventCode::seat_disconnected;
    session.journal.append(SessionEventRecord{code, static_cast<uint8_t>(seat)});
    return SeatChangeResult::done;
}

bool post_session_event(Session &session, SessionEventCode code) {
    const int seat_count = session.settings.seat_count;
    for (int seat = 0; seat < seat_count; ++seat) {
        if (session.epochs[seat] >= kCounterLimit) return false;
    }

    for (int seat = 0; seat < seat_count; ++seat) ++session.epochs[seat];
    if (code == SessionEventCode::rematch) {
        session.tick = 0;
        for (int seat = 0; seat < seat_count; ++seat) session.connected[seat] = 1;
    }
    session.controls.fill(ControlWord{});
    empty_all_slots(session);
    for (int seat = 0; seat < seat_count; ++seat) {
        session.scheduled_sequence[seat] = 0;
        session.applied_sequence[seat] = 0;
    }
    session.conflict_count = 0;
    session.resync_required = false;

    session.journal.append(SessionEventRecord{code, 0});
    return true;
}

}  // namespace talvex::realtime
