/*
 * The one realtime session of the process and the lock that guards it.
 *
 * A LockedSessionSlot holds the lock from construction to destruction;
 * every C function that reads or changes the session keeps one for its
 * whole run, so the calls are serialised and each is atomic. No other lock
 * is ever taken while it is held.
 */
#ifndef TALVEX_REALTIME_SESSION_SLOT_H
#define TALVEX_REALTIME_SESSION_SLOT_H

#include "realtime/realtime_session.h"

#include <memory>

namespace talvex::realtime {

class LockedSessionSlot {
public:
    LockedSessionSlot();
    ~LockedSessionSlot();
    LockedSessionSlot(const LockedSessionSlot &) = delete;
    LockedSessionSlot &operator=(const LockedSessionSlot &) = delete;

    /* The session, or null when there is none. */
    Session *session();

    void install(std::unique_ptr<Session> session);
    void discard();
};

}  // namespace talvex::realtime

#endif
