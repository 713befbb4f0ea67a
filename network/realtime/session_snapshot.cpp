/*
 * Snapshots from an authority, and state hashes attached to the journal.
 */
#include "realtime/realtime_session.h"

#include "realtime/session_storage.h"

namespace talvex::realtime {

namespace {

/* A seat outside the game, or one the snapshot marks disconnected, can have
 * had nothing applied. */
bool idle_seats_are_empty(const Session &session, const Snapshot &snapshot) {
    for (int seat = 0; seat < kSeatCapacity; ++seat) {
        const bool idle = seat >= session.settings.seat_count || snapshot.connected[seat] == 0;
        if (idle && (!snapshot.controls[seat].is_zero() || snapshot.applied_sequence[seat] != 0)) return false;
    }
    return true;
}

/* Epochs never go back. A snapshot that rewinds the tick must start a new
 * epoch for every seat, so that inputs already sent for the skipped-back
 * ticks are refused; one that keeps a seat's epoch must cover every input
 * already scheduled in it. */
bool epochs_move_forward(const Session &session, const Snapshot &snapshot) {
    for (int seat = 0; seat < session.settings.seat_count; ++seat) {
        const uint32_t epoch = snapshot.epochs[seat];
        if (snapshot.tick < session.tick) {
            if (epoch <= session.epochs[seat]) return false;
        } else {
            if (epoch < session.epochs[seat]) return false;
            if (epoch == session.epochs[seat] && snapshot.applied_sequence[seat] < session.scheduled_sequence[seat])
                return false;
        }
    }
    return true;
}

}  // namespace

bool apply_snapshot(Session &session, const Snapshot &snapshot) {
    if (snapshot.revision <= session.snapshot_revision) return false;
    if (!idle_seats_are_empty(session, snapshot) || !epochs_move_forward(session, snapshot)) return false;

    session.snapshot_revision = snapshot.revision;
    session.tick = snapshot.tick;
    session.controls = snapshot.controls;
    session.applied_sequence = snapshot.applied_sequence;
    session.scheduled_sequence = snapshot.applied_sequence;
    session.epochs = snapshot.epochs;
    session.connected = snapshot.connected;
    empty_all_slots(session);
    session.conflict_count = 0;
    session.resync_required = false;
    session.journal.append(SnapshotAppliedRecord{snapshot});
    return true;
}

bool attach_tick_hash(Session &session, uint64_t tick, uint64_t hash) {
    JournalRecord *last = session.journal.last();
    if (last == nullptr) return false;
    auto *advanced = std::get_if<TickAdvancedRecord>(last);
    if (advanced == nullptr || advanced->tick != tick || advanced->state_hash.has_value()) return false;
    advanced->state_hash = hash;
    return true;
}

}  // namespace talvex::realtime
