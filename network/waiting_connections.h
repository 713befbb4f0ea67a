// The connections the listener has accepted and not yet answered or handed
// to a connection thread. Each waits here, in the order it came, while its
// request head arrives (the listener reads it: arriving_head.h) and then
// until the listener answers it (a file at once; a session once one of the
// room's request slots is free; those whole at once are answered fairly, not
// in the order they came: take_next_whole): a browser opens several connections at once
// for a page's files, and a request beyond the busy slots waits instead of
// being dropped. A connection whose head is not whole never takes a slot.
//
// A connection that has sent nothing yet holds no waiting place: it costs
// only its socket, and a browser on a loaded machine may connect a while
// before it writes. Silent connections have places of their own, and only
// when those run out does the oldest silent one give way. A connection
// whose head has begun takes a waiting place, and when the places run out
// the oldest one whose head is still arriving (a head that trickles is not a
// phone's) gives way to a newcomer; a whole request beyond the places is
// refused.
#ifndef TALVEX_NETWORK_WAITING_CONNECTIONS_H
#define TALVEX_NETWORK_WAITING_CONNECTIONS_H

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include <poll.h>

#include "arriving_head.h"
#include "platform/socket.h"

namespace talvex::net {

// How many accepted connections whose heads have begun may wait at once:
// more than the few dozen connections one device may keep asking at once, so
// that such a device, asking again as soon as each answer has come, can never
// hold every place with its whole requests and leave a newcomer's refused.
inline constexpr size_t kMaxWaitingConnections = 128;
// How many accepted connections that have sent nothing may wait besides.
inline constexpr size_t kMaxSilentConnections = 256;
// A connection waits at most this long, for its head and then for a slot.
inline constexpr int kRequestHeadDeadlineMs = 10000;

struct WaitingConnection {
    Socket socket;
    Endpoint peer;
    std::chrono::steady_clock::time_point since;
    ArrivingHead head;
    HeadProgress progress = HeadProgress::arriving;
    // Whether the peer had sent more than its head by the time the head was
    // whole: answering it leaves the room waiting for the peer's close.
    bool sent_beyond_head = false;
    // Whether the whole request needs a connection thread (a session, or a
    // file whose digest a query asks to check): decided once, as the head
    // becomes whole, since the listener looks at it on every pass.
    bool needs_thread = false;
};

class WaitingConnections {
public:
    using Clock = std::chrono::steady_clock;

    // A connection just accepted, with what has already come of its head.
    static WaitingConnection arrive(Socket socket, Endpoint peer, Clock::time_point now);
    // Whether it needs one of the waiting places: its head has begun and its
    // peer is still there (a silent one waits apart).
    static bool needs_place(const WaitingConnection &c);

    // Whether the waiting places of connections whose heads have begun are
    // all taken.
    bool full() const { return places_taken() >= kMaxWaitingConnections; }
    bool empty() const { return waiting_.empty(); }
    size_t size() const { return waiting_.size(); }

    // Adds a connection that has a place (the caller made sure of it), or a
    // silent one, for which the oldest silent connection gives way when the
    // silent ones' places are all taken.
    void add(WaitingConnection connection);

    // Reads every head that has more bytes; never waits.
    void read_heads();

    // The next connection to answer among those whose heads are whole and
    // that `wanted` accepts, taken out of the list. Answered first are the
    // requests of the address that `holdings` says holds the least of the
    // room (a device holding many connections stands behind a newcomer from
    // elsewhere); from one address, those that sent only their heads before
    // those that sent more (a browser sends nothing past a request's head,
    // so a device asking again and again with bytes past its heads, each
    // answer then waiting on its close, cannot stand ahead of a newcomer on
    // the same address); and of equals, the oldest.
    template <typename Wanted, typename Holdings>
    std::optional<WaitingConnection> take_next_whole(Wanted wanted, Holdings holdings) {
        auto next = waiting_.end();
        std::pair<size_t, bool> next_rank;
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (it->progress != HeadProgress::whole || !wanted(*it)) continue;
            const std::pair<size_t, bool> rank{holdings(it->peer.address), it->sent_beyond_head};
            if (next != waiting_.end() && !(rank < next_rank)) continue;
            next = it;
            next_rank = rank;
            if (rank == std::pair<size_t, bool>{0, false}) break;  // none can come before it
        }
        if (next == waiting_.end()) return std::nullopt;
        WaitingConnection taken = std::move(*next);
        waiting_.erase(next);
        return taken;
    }

    // Takes out every connection whose head ran past the largest head.
    std::vector<WaitingConnection> take_too_long();

    // Closes the oldest connection whose head has begun and is not whole,
    // making a place for a newcomer; false when every place holds a whole
    // head.
    bool drop_oldest_unfinished();

    // Closes the oldest connection that has sent nothing, or else the oldest
    // whose head is still arriving, freeing its descriptor for a newcomer
    // when the process has none left; false when every waiting connection
    // holds a whole request.
    bool drop_oldest_idle();

    // Once silent connections have begun their heads, more may hold places
    // than there are: the oldest unfinished ones give way, and of whole
    // requests still beyond the places the latest to come are taken out for
    // the caller to refuse.
    std::vector<WaitingConnection> take_beyond_places();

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
    size_t places_taken() const;
    size_t silent_count() const;

    std::deque<WaitingConnection> waiting_;
};

}  // namespace talvex::net

#endif
