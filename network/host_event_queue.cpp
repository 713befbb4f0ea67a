// The two-lane event queue between the room server's threads and the caller
// (host_event_queue.h).
#include "host_event_queue.h"

namespace talvex::net {

// Holds session events and notices in two separately bounded lanes, so filling one takes no place
// from the other. Session events go to a SharedQueue, notices to a deque with a running byte count
// under notices_mutex_. take looks at the notices only when the session lane gives nothing, and
// close shuts the lanes one after the other.
EventQueue::EventQueue(size_t session_places, size_t notice_places)
    : sessions_(session_places), notice_places_(notice_places) {}

Offer EventQueue::offer_session_event(HostEventEntry &event, const ShareLimits &limits) {
    return sessions_.offer(event, event.connection_id, event.data.size(), limits);
}

Offer EventQueue::offer_notice(HostEventEntry &event, size_t max_bytes) {
    std::lock_guard<std::mutex> lock(notices_mutex_);
    if (notices_closed_) return Offer::closed;
    size_t n = event.data.size();
    // Testing n first keeps max_bytes - n from wrapping. With a limit of 100 and 70 held, 30 more
    // fit and 31 do not.
    if (notices_.size() >= notice_places_ || n > max_bytes || notice_bytes_ > max_bytes - n) return Offer::full;
    notice_bytes_ += n;
    notices_.push_back(std::move(event));
    return Offer::accepted;
}

std::optional<HostEventEntry> EventQueue::take() {
    if (std::optional<HostEventEntry> event = sessions_.take()) return event;
    std::lock_guard<std::mutex> lock(notices_mutex_);
    if (notices_.empty()) return std::nullopt;
    HostEventEntry event = std::move(notices_.front());
    notices_.pop_front();
    notice_bytes_ -= event.data.size();
    return event;
}

void EventQueue::set_owner_live(uint32_t owner, bool live) {
    sessions_.set_owner_live(owner, live);
}

void EventQueue::close() {
    sessions_.close();
    std::lock_guard<std::mutex> lock(notices_mutex_);
    notices_closed_ = true;
}

}  // namespace talvex::net
