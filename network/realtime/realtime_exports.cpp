/*
 * The C interface of the realtime input scheduler. Argument ranges that do
 * not depend on the session are checked before the session lock is taken;
 * everything else runs under the lock.
 */
#include "talvex_network.h"

#include "realtime/realtime_session.h"
#include "realtime/session_slot.h"

#include <cstdint>
#include <cstdlib>

using namespace talvex::realtime;

namespace {

// Gives C callers access to the process-wide session: a call builds a LockedSessionSlot, asks it
// for the session, and turns what the scheduler functions return into an int32_t. The slot is a
// local object, so it lives until the function returns and session fields are read while it
// exists. Until talvex_realtime_start has installed a session, the calls that need one return a
// negative code. That code differs by function: -2 for advancing, events and seat changes, -3 for
// scheduling, snapshots, control reads and hashes, -1 for the tick, epoch and resync queries.
bool in_range(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The per-seat arrays have room for 8 seats, but only those below seat_count take part: with
// seat_count 2, seat 5 has storage and is still refused.
bool seat_in_game(const Session &session, int32_t seat) {
    return seat >= 0 && seat < session.settings.seat_count;
}

// The -4 result means that some seat's epoch is exhausted; the session is then unchanged.
int32_t post_event(SessionEventCode code) {
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -2;
    return post_session_event(*session, code) ? 0 : -4;
}

// Only the lower bound is tested before locking, because the upper one depends on the session.
// Without a session, seat -1 therefore gives -3 while seat 9 gives -2.
int32_t change_connection(int32_t seat, bool connected) {
    if (seat < 0) return -3;
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -2;
    switch (change_seat_connection(*session, seat, connected)) {
        case SeatChangeResult::done:
            return 0;
        case SeatChangeResult::seat_out_of_range:
            return -3;
        case SeatChangeResult::epoch_exhausted:
            return -4;
    }
    std::abort(); /* not a seat change result: memory was corrupted */
}

/* Builds the snapshot from the caller's per-seat arrays; seats from count on
 * are disconnected, idle and in epoch 1. False when an element is out of
 * range. */
bool build_snapshot(Snapshot &snapshot, int32_t revision, int32_t tick, int32_t count, const uint32_t *buttons,
                    const int32_t *x, const int32_t *y, const int32_t *applied_sequence, const int32_t *epoch,
                    const int32_t *connected) {
    // The caller has already refused a revision below 1 and a negative tick, so neither cast can
    // wrap to a huge value.
    snapshot.revision = static_cast<uint64_t>(revision);
    snapshot.tick = static_cast<uint64_t>(tick);
    for (int seat = 0; seat < kSeatCapacity; ++seat) {
        // The caller's arrays are read only below count, so they need count elements, not 8.
        if (seat >= count) {
            snapshot.epochs[seat] = 1;
            continue;
        }
        // Ranges are tested before the narrowing casts below, which would otherwise turn an x of
        // 200 into -56. An applied sequence of 0 is accepted because it means that nothing has
        // been applied yet.
        if (buttons[seat] > 0xFFFFu || !in_range(x[seat], -128, 127) || !in_range(y[seat], -128, 127) ||
            applied_sequence[seat] < 0 || epoch[seat] < 0 || !in_range(connected[seat], 0, 1))
            return false;
        snapshot.controls[seat] = ControlWord{static_cast<uint16_t>(buttons[seat]), static_cast<int8_t>(x[seat]),
                                              static_cast<int8_t>(y[seat])};
        snapshot.applied_sequence[seat] = static_cast<uint32_t>(applied_sequence[seat]);
        snapshot.epochs[seat] = static_cast<uint32_t>(epoch[seat]);
        snapshot.connected[seat] = static_cast<uint8_t>(connected[seat]);
    }
    return true;
}

}  // namespace

extern "C" {

TALVEX_NETWORK_API int32_t talvex_realtime_start(int32_t setting_1, int32_t setting_2, int32_t setting_3,
                                                 int32_t input_lead, int32_t seat_count) {
    const SessionSettings settings{setting_1, setting_2, setting_3, input_lead, seat_count};
    /* Everything but the seat count is checked before the lock; a bad seat
     * count is reported only once it is known that no session exists. */
    SessionSettings with_any_seat_count = settings;
    // Since 1 is a valid seat count, this copy can fail only through one of the other four
    // settings. A seat count of 9 thus gives -3 while a session exists and -1 when none does.
    with_any_seat_count.seat_count = 1;
    if (!settings_in_range(with_any_seat_count)) return -1;
    LockedSessionSlot slot;
    if (slot.session() != nullptr) return -3;
    // This must come before init_session, which aborts the process on settings out of range.
    if (!settings_in_range(settings)) return -1;
    slot.install(init_session(settings));
    return 0;
}

TALVEX_NETWORK_API int32_t talvex_realtime_stop(void) {
    LockedSessionSlot slot;
    // The result is 0 whether or not there was a session, so callers cannot tell the two cases
    // apart.
    slot.discard();
    return 0;
}

TALVEX_NETWORK_API int32_t talvex_realtime_advance(void) {
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -2;
    // The -4 result means the tick has reached kCounterLimit, and advance_tick has changed
    // nothing.
    return advance_tick(*session) ? 0 : -4;
}

TALVEX_NETWORK_API int32_t talvex_realtime_schedule(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick,
                                                    int32_t buttons, int32_t x, int32_t y) {
    // This checks the seat against the fixed capacity only. In a game of 2 seats, seat 5 passes
    // here and is refused later by schedule_input as invalid.
    const std::optional<RealtimeInput> input = input_from_arguments(seat, epoch, sequence, tick, buttons, x, y);
    if (!input) return -1;

    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -3;
    return outcome_result(schedule_input(*session, *input));
}

TALVEX_NETWORK_API int32_t talvex_realtime_apply_snapshot(int32_t revision, int32_t tick, int32_t count,
                                                          const uint32_t *buttons, const int32_t *x, const int32_t *y,
                                                          const int32_t *applied_sequence, const int32_t *epoch,
                                                          const int32_t *connected) {
    if (buttons == nullptr || x == nullptr || y == nullptr || applied_sequence == nullptr || epoch == nullptr ||
        connected == nullptr)
        return -1;
    // Bounding count by the capacity needs no session; the exact match with the session's
    // seat_count has to wait for the lock.
    if (revision < 1 || tick < 0 || !in_range(count, 1, kSeatCapacity)) return -1;

    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -3;
    if (count != session->settings.seat_count) return -1;
    // The snapshot is filled as a local copy, so a bad element found halfway leaves the session
    // untouched.
    Snapshot snapshot;
    if (!build_snapshot(snapshot, revision, tick, count, buttons, x, y, applied_sequence, epoch, connected)) return -1;
    return apply_snapshot(*session, snapshot) ? 0 : -1;
}

TALVEX_NETWORK_API int32_t talvex_realtime_current_tick(void) {
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -1;
    /* The tick never grows past kCounterLimit, so it fits. */
    return static_cast<int32_t>(session->tick);
}

TALVEX_NETWORK_API int32_t talvex_realtime_current_epoch(int32_t seat) {
    if (seat < 0) return -1;
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr || !seat_in_game(*session, seat)) return -1;
    return static_cast<int32_t>(session->epochs[seat]);
}

TALVEX_NETWORK_API int32_t talvex_realtime_read_control(int32_t seat, uint32_t *buttons, int32_t *x, int32_t *y) {
    // The outputs are written only on success; on -1 or -3 they keep their old values.
    if (buttons == nullptr || x == nullptr || y == nullptr || seat < 0) return -1;
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr || !seat_in_game(*session, seat)) return -3;
    const ControlWord &control = session->controls[seat];
    *buttons = control.buttons;
    *x = control.x;
    *y = control.y;
    return 0;
}

TALVEX_NETWORK_API int32_t talvex_realtime_record_hash(int32_t tick, uint32_t hash_low, uint32_t hash_high) {
    if (tick < 0) return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 0x0000000100000002.
    const uint64_t hash = (static_cast<uint64_t>(hash_high) << 32) | hash_low;
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -3;
    // The hash belongs to the last journal record, so it has to be recorded after advancing to
    // this tick and before another input is scheduled, which would append a record of its own.
    return attach_tick_hash(*session, static_cast<uint64_t>(tick), hash) ? 0 : -1;
}

TALVEX_NETWORK_API int32_t talvex_realtime_resync_required(void) {
    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -1;
    // While this is 1, schedule_input answers otherwise valid inputs with resync_needed.
    return session->resync_required ? 1 : 0;
}

TALVEX_NETWORK_API int32_t talvex_realtime_disconnect(int32_t seat) {
    return change_connection(seat, false);
}

TALVEX_NETWORK_API int32_t talvex_realtime_reconnect(int32_t seat) {
    return change_connection(seat, true);
}

TALVEX_NETWORK_API int32_t talvex_realtime_pause(void) {
    return post_event(SessionEventCode::pause);
}

TALVEX_NETWORK_API int32_t talvex_realtime_focus_lost(void) {
    return post_event(SessionEventCode::focus_lost);
}

TALVEX_NETWORK_API int32_t talvex_realtime_rematch(void) {
    return post_event(SessionEventCode::rematch);
}

}  // extern "C"
