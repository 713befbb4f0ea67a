/*
 * The realtime session: a deterministic lockstep input scheduler for one
 * shared game of up to 8 seats.
 *
 * Peers send inputs tagged with seat, epoch, sequence and the tick at which
 * they take effect. The session keeps accepted inputs in 128 slots until
 * their tick comes, recognises exact duplicates and conflicting inputs of one
 * identity, and on every advance applies the inputs due at the new tick to
 * the per-seat control words. Seat changes and session events start new
 * epochs so that inputs sent before them are refused as stale.
 *
 * These functions work on a session the caller owns and do no locking; the
 * process-wide session and its lock live in session_slot.h.
 */
#ifndef TALVEX_REALTIME_SESSION_H
#define TALVEX_REALTIME_SESSION_H

#include "realtime/realtime_input.h"
#include "realtime/schedule_outcome.h"
#include "realtime/session_journal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace talvex::realtime {

struct SessionSettings {
    int32_t setting_1 = 1; /* kept for the session's life; nothing reads them */
    int32_t setting_2 = 1;
    int32_t setting_3 = 1;
    int32_t input_lead = 1; /* least ticks between now and an accepted input */
    int32_t seat_count = 1;
};

struct Session {
    std::array<std::optional<RealtimeInput>, kSlotCapacity> slots{};
    int pending_count = 0; /* always the number of occupied slots */
    SessionJournal journal;

    SessionSettings settings;
    uint64_t tick = 0;
    uint64_t snapshot_revision = 0;

    std::array<uint8_t, kSeatCapacity> connected{};
    std::array<ControlWord, kSeatCapacity> controls{};
    std::array<uint32_t, kSeatCapacity> epochs{};
    std::array<uint32_t, kSeatCapacity> applied_sequence{};   /* in the current epoch; 0 none */
    std::array<uint32_t, kSeatCapacity> scheduled_sequence{}; /* in the current epoch; 0 none */

    /* Identities seen with two different contents, in insertion order. */
    std::array<InputIdentity, kConflictCapacity> conflicts{};
    int conflict_count = 0;

    bool resync_required = false;
};

/* True when every setting is in its range (seat count 1 to 8 included). */
bool settings_in_range(const SessionSettings &settings);

/* A fresh session: seats below the seat count connected, epochs 1, tick 0.
 * The settings must be in range. */
std::unique_ptr<Session> init_session(const SessionSettings &settings);

/* Schedules one input; only duplicates, conflicts, a full conflict list and
 * accepted inputs change the session. */
ScheduleOutcome schedule_input(Session &session, const RealtimeInput &input);

/* Empties every slot holding the identity and adds it to the conflict list.
 * False when the list is full (and the identity not yet on it). */
bool record_conflict(Session &session, const InputIdentity &identity);

/* Moves to the next tick and applies the inputs due at it, ordered by seat
 * and then sequence. False, with no change, when the tick is exhausted. */
bool advance_tick(Session &session);

enum class SeatChangeResult { done, seat_out_of_range, epoch_exhausted };

/* Disconnects (connected false) or reconnects a seat: a new epoch, a zero
 * control word and none of the seat's pending inputs or conflicts. The seat
 * is checked against the seat count before its epoch is read. */
SeatChangeResult change_seat_connection(Session &session, int32_t seat, bool connected);

/* Pause, focus lost or rematch: a new epoch for every seat and an empty
 * schedule; a rematch also rewinds to tick 0 and reconnects every seat.
 * False, with no change, when some seat's epoch is exhausted. */
bool post_session_event(Session &session, SessionEventCode code);

/* Replaces the scheduler state with a snapshot from an authority. False,
 * with no change, when the snapshot is refused. */
bool apply_snapshot(Session &session, const Snapshot &snapshot);

/* Attaches a state hash to the last journal record, which must be the
 * record of advancing to exactly this tick and must not carry one yet. */
bool attach_tick_hash(Session &session, uint64_t tick, uint64_t hash);

}  // namespace talvex::realtime

#endif
