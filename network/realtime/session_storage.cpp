/*
 * Slot and conflict-list bookkeeping of a realtime session
 * (session_storage.h).
 */
#include "realtime/session_storage.h"

namespace talvex::realtime {

void fill_free_slot(Session &session, const RealtimeInput &input) {
    if (session.pending_count < 0 || session.pending_count >= kSlotCapacity)
        std::abort(); /* pending_count and slots remain consistent */
    for (auto &slot : session.slots) {
        if (!slot) {
            slot = input;
            ++session.pending_count;
            return;
        }
    }
    std::abort(); /* the count said a slot was free */
}

RealtimeInput take_slot(Session &session, int slot) {
    if (slot < 0 || slot >= kSlotCapacity || !session.slots[slot] || session.pending_count <= 0) std::abort();
    RealtimeInput input = *session.slots[slot];
    session.slots[slot].reset();
    --session.pending_count;
    return input;
}

void empty_all_slots(Session &session) {
    for (auto &slot : session.slots) slot.reset();
    session.pending_count = 0;
}

bool conflict_listed(const Session &session, const InputIdentity &identity) {
    for (int i = 0; i < session.conflict_count; ++i) {
        if (session.conflicts[i] == identity) return true;
    }
    return false;
}

}  // namespace talvex::realtime
