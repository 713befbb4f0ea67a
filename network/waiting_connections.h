// The connections the listener has accepted and not yet handed to a
// connection thread. A browser opens several connections at once for a
// page's files, more than the room's request slots when phones arrive
// together; each waits here, in the order it came, until its peer has sent
// something and a slot is free, instead of being dropped. A connection that
// sends nothing never takes a slot: it waits here until its time is up or a
// newcomer needs its place.
#ifndef TALVEX_NETWORK_WAITING_CONNECTIONS_H
#define TALVEX_NETWORK_WAITING_CONNECTIONS_H

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include <poll.h>

#include "platform/socket.h"

namespace talvex::net {

// How many accepted connections may wait for a request slot at once.
inline constexpr size_t kMaxWaitingConnections = 64;

struct WaitingConnection {
    Socket socket;
    Endpoint peer;
    std::chrono::steady_clock::time_point since;
    // The peer has sent something (or closed): its request has begun.
    bool begun = false;
};

class WaitingConnections {
public:
    using Clock = std::chrono::steady_clock;

    bool full() const { return waiting_.size() >= kMaxWaitingConnections; }
    bool empty() const { return waiting_.empty(); }
    size_t size() const { return waiting_.size(); }

    void add(Socket socket, Endpoint peer, Clock::time_point now);

    // Marks every connection whose peer has sent something since the last
    // look; never waits.
    void look_for_begun();

    // The oldest connection whose request has begun, taken out of the list.
    std::optional<WaitingConnection> take_oldest_begun();

    // Closes the oldest connection that has sent nothing, making a place for
    // a newcomer; false when every waiting one has begun.
    bool drop_oldest_silent();

    // Takes out every connection that has waited `limit` or longer; the
    // caller closes them.
    std::vector<WaitingConnection> take_expired(Clock::time_point now, std::chrono::milliseconds limit);

    // The poll entries of the connections still silent, after `fixed`
    // entries the caller fills; `mark_polled` reads their results back.
    void poll_entries(std::vector<pollfd> &entries, size_t fixed) const;
    void mark_polled(const std::vector<pollfd> &entries, size_t fixed);

    // Closes every waiting connection.
    void close_all();

private:
    std::deque<WaitingConnection> waiting_;
};

}  // namespace talvex::net

#endif
