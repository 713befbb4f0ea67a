/*
 * Appending records to a realtime session's journal (session_journal.h).
 */
#include "realtime/session_journal.h"

#include <cstdlib>
#include <new>

namespace talvex::realtime {

void SessionJournal::append(const JournalRecord &record) {
    if (records_.size() >= kCapacity) return;
    /* The only failure is an allocation that cannot be satisfied: that is a
     * fault of the process, and nothing may unwind into a C caller. */
    try {
        records_.push_back(record);
    } catch (...) {
        std::abort();
    }
}

}  // namespace talvex::realtime
