// The connections the listener has accepted and not yet handed to a
// connection thread. Each waits here, in the order it came, while its request
// head arrives (the listener reads it: arriving_head.h) and then until one of
// the room's request slots is free: a browser opens several connections at
// once for a page's files, more than the room's slots when phones arrive
// together, and a request beyond the busy slots waits instead of being
// dropped. A connection whose head is not whole never takes a slot, and when
// the waiting places run out it gives way to a newcomer: browsers send a
// head at once, so one that is silent or trickles is not a phone's.
#ifndef TALVEX_NETWORK_WAITING_CONNECTIONS_H
#define TALVEX_NETWORK_WAITING_CONNECTIONS_H

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include <poll.h>

#include "arriving_head.h"
#include "platform/socket.h"

namespace talvex::net {

// How many accepted connections may wait at once.
inline constexpr size_t kMaxWaitingConnections = 64;
// A connection waits at most this long, for its head and then for a slot.
inline constexpr int kRequestHeadDeadlineMs = 10000;

struct WaitingConnection {
    Socket socket;
    Endpoint peer;
    std::chrono::steady_clock::time_point since;
    ArrivingHead head;
    HeadProgress progress = HeadProgress::arriving;
};

class WaitingConnections {
public:
    using Clock = std::chrono::steady_clock;

    bool full() const { return waiting_.size() >= kMaxWaitingConnections; }
    bool empty() const { return waiting_.empty(); }
    size_t size() const { return waiting_.size(); }

    // Adds a connection and reads what has already come of its head; one
    // whose peer has already gone is closed at once.
    void add(Socket socket, Endpoint peer, Clock::time_point now);

    // Reads every head that has more bytes; never waits.
    void read_heads();

    // The oldest connection whose head is whole, taken out of the list.
    std::optional<WaitingConnection> take_oldest_whole();

    // Takes out every connection whose head ran past the largest head.
    std::vector<WaitingConnection> take_too_long();

    // Closes the oldest connection whose head is not whole, making a place
    // for a newcomer; false when every waiting one has a whole head.
    bool drop_oldest_unfinished();

    // Takes out every connection that has waited `limit` or longer; the
    // caller closes them.
    std::vector<WaitingConnection> take_expired(Clock::time_point now, std::chrono::milliseconds limit);

    // The poll entries of the connections whose heads are still arriving,
    // after `fixed` entries the caller fills; `read_polled` reads the heads
    // of those that have something.
    void poll_entries(std::vector<pollfd> &entries, size_t fixed) const;
    void read_polled(const std::vector<pollfd> &entries, size_t fixed);

    // Closes every waiting connection.
    void close_all();

private:
    // Closes the connections whose peers have gone.
    void drop_gone();

    std::deque<WaitingConnection> waiting_;
};

}  // namespace talvex::net

#endif
