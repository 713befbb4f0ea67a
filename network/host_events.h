// Host events (room server -> caller) and outgoing messages (caller -> a
// phone), and the operations that move them through the two bounded queues
// while keeping the byte budget and the overflow counter.
#ifndef TALVEX_NETWORK_HOST_EVENTS_H
#define TALVEX_NETWORK_HOST_EVENTS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host_event_queue.h"
#include "queues/bounded_queue.h"

namespace talvex::net {

inline constexpr size_t kEventQueueCapacity = 256;
// Places above those 256 that only session-started and session-ended events
// may take: a game that missed one would keep a seat for a phone that is
// gone, or never learn that one came, so a flood of messages must not crowd
// them out.
inline constexpr size_t kSessionEventReserve = 64;
// The places of the notices: files served, requests answered without a
// session, connections refused (host_event_queue.h). They are kept apart
// from the 256 above, and their data to one connection's share of the byte
// budget, so a flood of them takes nothing the players' messages need.
inline constexpr size_t kNoticeCapacity = 256;
inline constexpr size_t kCommandQueueCapacity = 256;
inline constexpr size_t kMaxMessageBytes = 65536;

struct OutgoingMessage {
    uint32_t connection_id;
    std::vector<uint8_t> data;
};

// What the command queue carries to the listener.
struct Command {
    enum class Type { message, stop };
    Type type;
    OutgoingMessage message;  // only for Type::message
};

using CommandQueue = BoundedQueue<Command>;

// An event queue: the sessions' 256 places and the reserve above them, and
// the notices' places.
std::shared_ptr<EventQueue> make_event_queue();

struct RoomServerState;
struct HostRecord;

// Posts a host event of kinds 1 to 5: reserves budget for its data and offers
// it to the event queue. Without budget it becomes a kind-6 event for the same
// connection; a full or closed queue drops it. Both count one overflow.
// Kinds 2 and 5 are notices and go to the notices' lane, which the caller
// polls only when no session event waits; the rest of this comment is about
// the sessions' lane.
// Every event is its connection's, and each connection has a fair share of
// the queue (256 places and the byte budget split evenly between the room's
// connections). Past its share an event is refused as by a full queue while
// any other session is live, so one phone flooding the room can neither keep
// the others' messages out nor make them wait long behind its own; with no
// other session live it may use the whole queue and budget.
// Session-started and session-ended events are never refused by the budget or
// the share (they count in both all the same) and may take the queue's
// reserve.
void push_event(RoomServerState &state, HostEventKind kind, uint32_t connection_id, std::vector<uint8_t> data = {});

enum class MessageOffer { accepted, no_room, closed };

// Offers a phone's message as a kind-3 event under the same budget and share
// rules as push_event, but drops nothing: when there is no room for it now
// it is left in `data`, nothing is counted, and the session holds it (and
// reads no further) until the game has polled enough to make room. A closed
// queue refuses it for good.
MessageOffer offer_message_event(RoomServerState &state, uint32_t connection_id, std::vector<uint8_t> &data);

// While a session is live (from its start to its end), every other
// connection keeps to its share of the event queue.
void set_session_live(RoomServerState &state, uint32_t connection_id, bool live);

// Offers a data-less kind-6 event straight to the event queue; when the queue
// refuses it, it is dropped without a second count. One for connection id 0
// (a connection refused unanswered) is a notice.
void offer_overflow_event(RoomServerState &state, uint32_t connection_id);

// Takes the oldest session event, else the oldest notice, without waiting,
// and gives its bytes back to the budget.
std::optional<HostEventEntry> take_event(HostRecord &host);

enum class SendOutcome { queued, refused_budget, refused_full, refused_closed };

// The body of talvex_network_host_send, for a message of at most 65,536 bytes.
SendOutcome send_to_connection(HostRecord &host, uint32_t connection_id, const uint8_t *bytes, size_t length);

}  // namespace talvex::net

#endif
