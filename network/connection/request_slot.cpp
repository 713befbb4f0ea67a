// Giving a connection thread's request slot back, or leaving it to the listener
// (request_slot.h).
#include "connection/request_slot.h"

#include "room_server.h"

namespace talvex::net {

void RequestSlot::release() {
    if (state_ == nullptr) return;
    where_->store(SlotState::given_back, std::memory_order_release);
    state_->requests_in_progress.fetch_sub(1, std::memory_order_acq_rel);
    state_->listener_wake.raise();
    state_ = nullptr;
}

void RequestSlot::leave() {
    if (state_ == nullptr) return;
    where_->store(SlotState::left_to_listener, std::memory_order_release);
    state_->listener_wake.raise();
    state_ = nullptr;
}

}  // namespace talvex::net
