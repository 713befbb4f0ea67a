// A WebSocket session's outgoing queue. The listener offers messages; the
// session's connection thread takes and writes them. A wake signal tells the
// connection thread as soon as a message arrives, so a reply does not wait
// out the socket's read time-out.
#ifndef TALVEX_NETWORK_CONNECTION_SESSION_OUTBOX_H
#define TALVEX_NETWORK_CONNECTION_SESSION_OUTBOX_H

#include "host_events.h"
#include "platform/wake_signal.h"
#include "queues/bounded_queue.h"

namespace talvex::net {

inline constexpr size_t kSessionOutboxCapacity = 32;

class SessionOutbox {
public:
    // Offers without waiting. Wakes the session when the message is the
    // first in the queue; the session takes every message behind it in the
    // same pass, so the wake-ups cost one per burst rather than one per
    // message.
    Offer offer(OutgoingMessage &message) {
        bool first = false;
        Offer result = queue_.offer(message, first);
        if (result == Offer::accepted && first) wake_.raise();
        return result;
    }
    std::optional<OutgoingMessage> take() { return queue_.take(); }
    std::deque<OutgoingMessage> close_and_drain() { return queue_.close_and_drain(); }

    // Whether its wake signal could be made: a session cannot run without.
    bool ready() const { return wake_.valid(); }

    // Readable while a wake-up is pending; clear it before taking messages,
    // then take until the queue is empty.
    int wake_fd() const { return wake_.fd(); }
    void clear_wake() { wake_.clear(); }

private:
    BoundedQueue<OutgoingMessage> queue_{kSessionOutboxCapacity};
    WakeSignal wake_;
};

}  // namespace talvex::net

#endif
