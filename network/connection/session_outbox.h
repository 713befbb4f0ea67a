// A WebSocket session's outgoing queue. The listener offers messages; the
// session's connection thread takes and writes them. An eventfd wakes the
// connection thread as soon as a message arrives, so a reply does not wait
// out the socket's read time-out.
#ifndef TALVEX_NETWORK_CONNECTION_SESSION_OUTBOX_H
#define TALVEX_NETWORK_CONNECTION_SESSION_OUTBOX_H

#include "host_events.h"
#include "queues/bounded_queue.h"

namespace talvex::net {

inline constexpr size_t kSessionOutboxCapacity = 32;

class SessionOutbox {
public:
    SessionOutbox();
    ~SessionOutbox();
    SessionOutbox(const SessionOutbox &) = delete;
    SessionOutbox &operator=(const SessionOutbox &) = delete;

    // Offers without waiting and wakes the session when accepted.
    Offer offer(OutgoingMessage &message);
    std::optional<OutgoingMessage> take() { return queue_.take(); }
    std::deque<OutgoingMessage> close_and_drain() { return queue_.close_and_drain(); }

    // Readable while a wake-up is pending; clear it before taking messages.
    int wake_fd() const { return wake_fd_; }
    void clear_wake();

private:
    BoundedQueue<OutgoingMessage> queue_{kSessionOutboxCapacity};
    int wake_fd_;
};

}  // namespace talvex::net

#endif
