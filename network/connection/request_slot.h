// The request slot a connection thread holds: the room runs at most its
// connection limit of requests on threads at once (WebSocket handshakes, and
// files whose digest a query asks to check; the listener answers every other
// file itself, and nothing that waits on a peer holds a slot). A phone's session, once accepted, gives
// its slot back, so the seated players never keep the page's files from
// another phone; their number is bounded by the resume credentials instead.
//
// A thread whose request ends while it holds its slot does not give the slot
// back itself: it leaves it to the listener, which gives it back only once it
// has joined the thread. So the room never has more threads for requests,
// running or on their way out, than it has slots, however long the system
// takes to let an ending thread go (on a busy core, a while).
#ifndef TALVEX_NETWORK_CONNECTION_REQUEST_SLOT_H
#define TALVEX_NETWORK_CONNECTION_REQUEST_SLOT_H

#include <atomic>
#include <cstdint>
#include <memory>

namespace talvex::net {

struct RoomServerState;

// Where one connection thread's slot is, as the thread and the listener
// share it.
enum class SlotState : uint8_t {
    held,              // the thread holds it
    given_back,        // the thread gave it back (its session was accepted)
    left_to_listener,  // the thread's request is done; the listener gives it back once it has joined the thread
};

class RequestSlot {
public:
    // Takes over a slot the listener has already counted for this thread;
    // `where` is shared with the listener.
    RequestSlot(RoomServerState &state, std::shared_ptr<std::atomic<SlotState>> where)
        : state_(&state), where_(std::move(where)) {}
    ~RequestSlot() { leave(); }
    RequestSlot(const RequestSlot &) = delete;
    RequestSlot &operator=(const RequestSlot &) = delete;

    // Gives the slot back now, for a thread that goes on (a session), and
    // wakes the listener, which may have a connection waiting for it. Only
    // the first call of this or leave() does anything.
    void release();

    // The thread's request is done: the slot, still held, is left to the
    // listener, which is woken to join the thread and give the slot back.
    // Only the first call of this or release() does anything.
    void leave();

private:
    RoomServerState *state_;
    std::shared_ptr<std::atomic<SlotState>> where_;
};

}  // namespace talvex::net

#endif
