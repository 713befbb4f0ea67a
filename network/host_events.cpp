// Moving host events and outgoing messages through their queues under the byte
// budget and the overflow counter (host_events.h).
#include "host_events.h"

#include "room_server.h"

namespace talvex::net {

namespace {

// Session-started and session-ended events: the game must see every one.
bool marks_session_edge(HostEventKind kind) {
    return kind == HostEventKind::session_started || kind == HostEventKind::session_ended;
}

// What the room answered without a session, and connections it refused at
// the door: anyone on the network can make it post these as fast as it can
// answer, so they wait apart from the players' events.
bool is_notice(HostEventKind kind, uint32_t connection_id) {
    return kind == HostEventKind::file_served || kind == HostEventKind::no_session ||
           (kind == HostEventKind::overflow && connection_id == 0);
}

// What a session event may fill: a session edge the reserve too, any other
// event its connection's share (or, with no other session live, all of the
// sessions' places).
ShareLimits limits_of(const RoomServerState &state, HostEventKind kind) {
    if (marks_session_edge(kind)) return ShareLimits{kEventQueueCapacity + kSessionEventReserve};
    size_t connections = state.max_connections;
    return ShareLimits{kEventQueueCapacity, kEventQueueCapacity / connections, state.budget.limit() / connections};
}

// The notices together hold at most one connection's share of the budget.
size_t notice_bytes(const RoomServerState &state) {
    return state.budget.limit() / state.max_connections;
}

Offer offer_event(RoomServerState &state, HostEventEntry &event, bool notice) {
    if (notice) return state.events->offer_notice(event, notice_bytes(state));
    return state.events->offer_session_event(event, limits_of(state, event.kind));
}

// Offers the data-less kind-6 event that stands for something dropped, in
// the lane of what was dropped.
void offer_overflow_in_lane(RoomServerState &state, uint32_t connection_id, bool notice) {
    HostEventEntry event{HostEventKind::overflow, connection_id, {}};
    offer_event(state, event, notice);
}

// Counts an event's bytes in the budget; false when they do not fit.
bool reserve_event_bytes(RoomServerState &state, HostEventKind kind, size_t n) {
    if (marks_session_edge(kind)) {
        state.budget.add(n);  // a peer address at most
        return true;
    }
    return n == 0 || state.budget.reserve(n);
}

}  // namespace

std::shared_ptr<EventQueue> make_event_queue() {
    return std::make_shared<EventQueue>(kEventQueueCapacity + kSessionEventReserve, kNoticeCapacity);
}

void offer_overflow_event(RoomServerState &state, uint32_t connection_id) {
    offer_overflow_in_lane(state, connection_id, is_notice(HostEventKind::overflow, connection_id));
}

void push_event(RoomServerState &state, HostEventKind kind, uint32_t connection_id, std::vector<uint8_t> data) {
    size_t n = data.size();
    bool notice = is_notice(kind, connection_id);
    if (!reserve_event_bytes(state, kind, n)) {
        state.count_overflow();
        offer_overflow_in_lane(state, connection_id, notice);
        return;
    }
    HostEventEntry event{kind, connection_id, std::move(data)};
    if (offer_event(state, event, notice) != Offer::accepted) {
        state.count_overflow();
        state.budget.release(n);
    }
}

MessageOffer offer_message_event(RoomServerState &state, uint32_t connection_id, std::vector<uint8_t> &data) {
    size_t n = data.size();
    if (!reserve_event_bytes(state, HostEventKind::message, n)) return MessageOffer::no_room;
    HostEventEntry event{HostEventKind::message, connection_id, std::move(data)};
    Offer offered = offer_event(state, event, false);
    if (offered == Offer::accepted) return MessageOffer::accepted;
    state.budget.release(n);
    data = std::move(event.data);
    return offered == Offer::full ? MessageOffer::no_room : MessageOffer::closed;
}
void set_session_live(RoomServerState &state, uint32_t connection_id, bool live) {
    state.events->set_owner_live(connection_id, live);
}

std::optional<HostEventEntry> take_event(HostRecord &host) {
    std::optional<HostEventEntry> event = host.events->take();
    if (event) host.state->budget.release(event->data.size());
    return event;
}

SendOutcome send_to_connection(HostRecord &host, uint32_t connection_id, const uint8_t *bytes, size_t length) {
    RoomServerState &state = *host.state;
    if (!state.budget.reserve(length)) return SendOutcome::refused_budget;

    Command command{Command::Type::message, {connection_id, std::vector<uint8_t>(bytes, bytes + length)}};
    // The listener routes every queued command in one pass once woken, so
    // only the first command of a burst wakes it.
    bool first = false;
    switch (host.commands->offer(command, first)) {
        case Offer::accepted:
            if (first) state.listener_wake.raise();
            return SendOutcome::queued;
        case Offer::full:
            state.budget.release(length);
            state.count_overflow();
            offer_overflow_event(state, connection_id);
            return SendOutcome::refused_full;
        case Offer::closed:
            break;
    }
    state.budget.release(length);
    return SendOutcome::refused_closed;
}

}  // namespace talvex::net
