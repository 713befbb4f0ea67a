// The event queue between the room server's threads and the caller, in two
// lanes. The sessions' lane carries what the players' phones do (sessions
// started and ended, their messages, what was dropped of theirs); the
// notices' lane carries what the room answered without a session (files
// served, requests and handshakes answered or refused, connections refused
// at the door), which anyone on the network can make it answer hundreds of
// times a second. The caller takes the sessions' lane first, so no flood of
// notices ever stands ahead of a player's message or takes its place; the
// notices wait for a poll that finds no session event, and past their own
// places and bytes they are dropped and counted.
#ifndef TALVEX_NETWORK_HOST_EVENT_QUEUE_H
#define TALVEX_NETWORK_HOST_EVENT_QUEUE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "queues/bounded_queue.h"
#include "queues/shared_queue.h"

namespace talvex::net {

enum class HostEventKind : uint32_t {
    session_started = 1,
    file_served = 2,
    message = 3,
    session_ended = 4,
    no_session = 5,
    overflow = 6,
};

struct HostEventEntry {
    HostEventKind kind;
    uint32_t connection_id;
    std::vector<uint8_t> data;
};

class EventQueue {
public:
    // `session_places` for the sessions' lane (its hard limit), and
    // `notice_places` for the notices'.
    EventQueue(size_t session_places, size_t notice_places);

    // Offers a session event for its connection, under the sessions' lane's
    // share rules (queues/shared_queue.h).
    Offer offer_session_event(HostEventEntry &event, const ShareLimits &limits);
    // Offers a notice: full when the notices' places are taken or its data
    // would take the notices past `max_bytes`.
    Offer offer_notice(HostEventEntry &event, size_t max_bytes);

    // The oldest session event, else the oldest notice, else nothing.
    std::optional<HostEventEntry> take();

    // While a session is live, every other connection keeps to its share of
    // the sessions' lane.
    void set_owner_live(uint32_t owner, bool live);

    // Refuses every offer from now on; what is queued can still be taken.
    void close();

private:
    SharedQueue<HostEventEntry> sessions_;
    const size_t notice_places_;
    std::mutex notices_mutex_;
    std::deque<HostEventEntry> notices_;
    size_t notice_bytes_ = 0;
    bool notices_closed_ = false;
};

}  // namespace talvex::net

#endif
