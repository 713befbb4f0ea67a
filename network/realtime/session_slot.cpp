/*
 * The process's one realtime session slot and its lock (session_slot.h).
 */
#include "realtime/session_slot.h"

#include <cstdlib>
#include <mutex>

namespace talvex::realtime {

namespace {

std::mutex g_session_lock;
std::unique_ptr<Session> g_session;

}  // namespace

LockedSessionSlot::LockedSessionSlot() {
    /* A lock that cannot be taken is a fault of the process. */
    try {
        g_session_lock.lock();
    } catch (...) {
        std::abort();
    }
}

LockedSessionSlot::~LockedSessionSlot() {
    g_session_lock.unlock();
}

Session *LockedSessionSlot::session() {
    return g_session.get();
}

void LockedSessionSlot::install(std::unique_ptr<Session> session) {
    g_session = std::move(session);
}

void LockedSessionSlot::discard() {
    g_session.reset();
}

}  // namespace talvex::realtime
