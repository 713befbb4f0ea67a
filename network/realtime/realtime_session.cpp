/*
 * Session creation, input scheduling and tick advance.
 */
#include "realtime/realtime_session.h"

#include "realtime/session_storage.h"

#include <algorithm>
#include <limits>
#include <new>

namespace talvex::realtime {

namespace {

bool in_range(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

uint64_t saturating_add(uint64_t a, uint64_t b) {
    uint64_t sum = a + b;
    return sum < a ? std::numeric_limits<uint64_t>::max() : sum;
}

/* The identity is pending with exactly this content. Otherwise the other
 * content is a conflict: the pending input is dropped and the identity
 * listed, or, with the conflict list full, the session needs a resync. */
ScheduleOutcome check_pending_identity(Session &session, const RealtimeInput &input, const RealtimeInput &pending) {
    if (pending == input) return ScheduleOutcome::duplicate;
    if (!record_conflict(session, input.identity())) {
        session.resync_required = true;
        return ScheduleOutcome::resync_needed;
    }
    session.journal.append(InputConflictRecord{input.identity()});
    return ScheduleOutcome::conflict;
}

const RealtimeInput *find_pending(const Session &session, const InputIdentity &identity) {
    for (const auto &slot : session.slots) {
        if (slot && slot->identity() == identity) return &*slot;
    }
    return nullptr;
}

/* Applies one due input to its seat and forgets the conflicts it settles:
 * those of the seat's current epoch at or below the applied sequence. */
void apply_input(Session &session, const RealtimeInput &input) {
    const int seat = input.seat;
    session.controls[seat] = ControlWord{input.buttons, input.x, input.y};
    session.applied_sequence[seat] = std::max(session.applied_sequence[seat], input.sequence);
    const uint32_t epoch = session.epochs[seat];
    const uint32_t applied = session.applied_sequence[seat];
    remove_conflicts_if(session, [&](const InputIdentity &entry) {
        return entry.seat == seat && entry.epoch == epoch && entry.sequence <= applied;
    });
}

}  // namespace

bool settings_in_range(const SessionSettings &settings) {
    return in_range(settings.setting_1, 1, kMaxSetting) && in_range(settings.setting_2, 1, kMaxSetting) &&
           in_range(settings.setting_3, 1, kMaxSetting) && in_range(settings.input_lead, 1, kMaxInputLead) &&
           in_range(settings.seat_count, 1, kSeatCapacity);
}

std::unique_ptr<Session> init_session(const SessionSettings &settings) {
    if (!settings_in_range(settings)) std::abort(); /* callers check the settings first */
    Session *session = new (std::nothrow) Session();
    if (session == nullptr) std::abort();
    session->settings = settings;
    for (int seat = 0; seat < kSeatCapacity; ++seat) {
        session->connected[seat] = seat < settings.seat_count ? 1 : 0;
        session->epochs[seat] = 1;
    }
    return std::unique_ptr<Session>(session);
}

ScheduleOutcome schedule_input(Session &session, const RealtimeInput &input) {
    const int seat = input.seat;
    if (seat >= kSeatCapacity || seat >= session.settings.seat_count || input.epoch == 0 || input.sequence == 0)
        return ScheduleOutcome::invalid;
    if (session.resync_required) return ScheduleOutcome::resync_needed;
    if (session.connected[seat] != 1) return ScheduleOutcome::seat_disconnected;
    if (input.epoch != session.epochs[seat]) return ScheduleOutcome::stale;
    if (input.tick < saturating_add(session.tick, static_cast<uint64_t>(session.settings.input_lead)))
        return ScheduleOutcome::late;
    if (input.tick > saturating_add(session.tick, kMaxTicksAhead)) return ScheduleOutcome::too_far_ahead;
    if (conflict_listed(session, input.identity())) return ScheduleOutcome::conflict;
    if (const RealtimeInput *pending = find_pending(session, input.identity()))
        return check_pending_identity(session, input, *pending);
    if (input.sequence <= session.applied_sequence[seat]) return ScheduleOutcome::stale;
    if (session.conflict_count >= kConflictCapacity) {
        session.resync_required = true;
        return ScheduleOutcome::resync_needed;
    }
    if (session.pending_count >= kSlotCapacity) return ScheduleOutcome::schedule_full;

    fill_free_slot(session, input);
    const bool out_of_order = input.sequence < session.scheduled_sequence[seat];
    session.scheduled_sequence[seat] = std::max(session.scheduled_sequence[seat], input.sequence);
    session.journal.append(InputScheduledRecord{input});
    return out_of_order ? ScheduleOutcome::scheduled_out_of_order : ScheduleOutcome::scheduled;
}

bool record_conflict(Session &session, const InputIdentity &identity) {
    /* A copy: the identity may point into a slot that is about to empty. */
    const InputIdentity wanted = identity;
    empty_slots_if(session, [&](const RealtimeInput &pending) { return pending.identity() == wanted; });
    if (conflict_listed(session, wanted)) return true;
    if (session.conflict_count >= kConflictCapacity) return false;
    session.conflicts[session.conflict_count++] = wanted;
    return true;
}

bool advance_tick(Session &session) {
    if (session.tick >= kCounterLimit) return false;
    const uint64_t now = ++session.tick;

    std::array<int, kSlotCapacity> due{};
    int due_count = 0;
    for (int slot = 0; slot < kSlotCapacity; ++slot) {
        if (session.slots[slot] && session.slots[slot]->tick == now) due[due_count++] = slot;
    }
    /* Seat order first, then sequence, so the highest sequence of a seat is
     * applied last and decides its control word. */
    std::sort(due.begin(), due.begin() + due_count, [&](int a, int b) {
        const RealtimeInput &left = *session.slots[a];
        const RealtimeInput &right = *session.slots[b];
        if (left.seat != right.seat) return left.seat < right.seat;
        return left.sequence < right.sequence;
    });
    for (int i = 0; i < due_count; ++i) apply_input(session, take_slot(session, due[i]));

    session.journal.append(TickAdvancedRecord{now, session.controls, std::nullopt});
    return true;
}

}  // namespace talvex::realtime
