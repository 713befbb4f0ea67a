// The request slot a connection thread holds: the room runs at most its
// connection limit of requests on threads at once (WebSocket handshakes, and
// files whose digest a query asks to check; the listener answers every other
// file itself, and nothing that waits on a peer holds a slot). A phone's session, once accepted, gives
// its slot back, so the seated players never keep the page's files from
// another phone; their number is bounded by the resume credentials instead.
#ifndef TALVEX_NETWORK_CONNECTION_REQUEST_SLOT_H
#define TALVEX_NETWORK_CONNECTION_REQUEST_SLOT_H

namespace talvex::net {

struct RoomServerState;

class RequestSlot {
public:
    // Takes over a slot the listener has already counted for this thread.
    explicit RequestSlot(RoomServerState &state) : state_(&state) {}
    ~RequestSlot() { release(); }
    RequestSlot(const RequestSlot &) = delete;
    RequestSlot &operator=(const RequestSlot &) = delete;

    // Gives the slot back and wakes the listener, which may have a
    // connection waiting for it. Only the first call does anything.
    void release();

private:
    RoomServerState *state_;
};

}  // namespace talvex::net

#endif
