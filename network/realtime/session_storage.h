/*
 * Slot and conflict-list bookkeeping shared by the session operations.
 * These keep pending_count equal to the number of occupied slots; a count
 * that disagrees with the slots is a broken invariant and ends the process.
 */
#ifndef TALVEX_REALTIME_SESSION_STORAGE_H
#define TALVEX_REALTIME_SESSION_STORAGE_H

#include "realtime/realtime_session.h"

#include <cstdlib>

namespace talvex::realtime {

/* Puts the input into the lowest-numbered empty slot. There must be one. */
void fill_free_slot(Session &session, const RealtimeInput &input);

/* Empties an occupied slot and returns the input it held. */
RealtimeInput take_slot(Session &session, int slot);

/* Empties every slot whose input matches. */
template <typename Match>
void empty_slots_if(Session &session, Match match) {
    for (int slot = 0; slot < kSlotCapacity; ++slot) {
        if (session.slots[slot] && match(*session.slots[slot])) take_slot(session, slot);
    }
}

void empty_all_slots(Session &session);

/* Removes the matching conflict-list entries; the others keep their order. */
template <typename Match>
void remove_conflicts_if(Session &session, Match match) {
    int kept = 0;
    for (int i = 0; i < session.conflict_count; ++i) {
        if (!match(session.conflicts[i])) session.conflicts[kept++] = session.conflicts[i];
    }
    session.conflict_count = kept;
}

bool conflict_listed(const Session &session, const InputIdentity &identity);

}  // namespace talvex::realtime

#endif
