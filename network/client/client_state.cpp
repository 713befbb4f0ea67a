// The state a native client's handle and its worker thread share: reserving and
// releasing outbound sends, the caller's session wishes, the published status
// and the inbound queue (client_state.h).
#include "client/client_state.h"

#include <cstring>
#include <limits>

namespace talvex::net {

// Keeps the counters, status and message queue through which the caller and the worker meet. A
// successful reserve_send must be matched by one release_send of the same length, or the outbound
// limits drift. Status changes run under status_lock_, where publish_status checks the worker's
// decision against the caller's latest wish and ticket. Received messages go from append_inbound
// to poll_inbound under inbound_lock_, with inbound_bytes_ kept equal to the sum of their sizes.
SendReservation SharedClientState::reserve_send(size_t length) {
    // fetch_add returns the count before this message: 255 lets it in as the 256th, while 256 is
    // undone again.
    if (outbound_count.fetch_add(1) >= kOutboundMaxMessages) {
        outbound_count.fetch_sub(1);
        return SendReservation::too_many;
    }
    uint64_t bytes = outbound_bytes.load();
    while (true) {
        // The sum stops at the largest uint64_t instead of wrapping round, so a huge length fails
        // the limit rather than looking small.
        uint64_t sum = bytes > std::numeric_limits<uint64_t>::max() - length ? std::numeric_limits<uint64_t>::max()
                                                                             : bytes + length;
        if (sum > kOutboundMaxBytes) {
            outbound_count.fetch_sub(1);
            return SendReservation::too_many;
        }
        // A failed exchange puts the current total into bytes, so the sum and the limit are worked
        // out afresh before the next try.
        if (outbound_bytes.compare_exchange_weak(bytes, sum)) return SendReservation::reserved;
    }
}

void SharedClientState::release_send(size_t length) {
    outbound_count.fetch_sub(1);
    outbound_bytes.fetch_sub(length);
}

void SharedClientState::leave_session_by_caller() {
    std::lock_guard<std::mutex> lock(status_lock_);
    // Moving the ticket under the lock makes a later publish_status of an active status for the
    // old ticket fail.
    ticket.fetch_add(1);
    live = false;
    status = kClientIdle;
    last_error = kClientNoError;
}

void SharedClientState::want_session_by_caller() {
    std::lock_guard<std::mutex> lock(status_lock_);
    if (status.load() == kClientConnected) return;
    status = kClientConnecting;
    last_error = kClientNoError;
}

bool SharedClientState::publish_status(int32_t value, uint64_t for_ticket) {
    std::lock_guard<std::mutex> lock(status_lock_);
    if (value == kClientIdle) {
        if (wanted() || status.load() == kClientRefused) return false;
    } else if (!wanted() || ticket.load() != for_ticket) {
        return false;
    }
    // This also ends the caller's wish: wanted() turns false, and no new attempt starts until a
    // connect is requested again.
    if (value == kClientRefused) connect_requested = false;
    status = value;
    return true;
}

void SharedClientState::settle_status_after_loss() {
    std::lock_guard<std::mutex> lock(status_lock_);
    status = wanted() ? kClientConnecting : kClientIdle;
}

bool SharedClientState::append_inbound(std::vector<uint8_t> message) {
    std::lock_guard<std::mutex> lock(inbound_lock_);
    if (inbound_.size() + 1 > kInboundMaxMessages || inbound_bytes_ + message.size() > kInboundMaxBytes) {
        return false;
    }
    // The size must be counted before the move, which empties the message.
    inbound_bytes_ += message.size();
    inbound_.push_back(std::move(message));
    return true;
}

void SharedClientState::clear_inbound() {
    std::lock_guard<std::mutex> lock(inbound_lock_);
    inbound_.clear();
    inbound_bytes_ = 0;
}

int32_t SharedClientState::poll_inbound(uint8_t *buffer, size_t capacity) {
    std::lock_guard<std::mutex> lock(inbound_lock_);
    if (inbound_.empty()) return last_error.load();
    std::vector<uint8_t> &first = inbound_.front();
    if (first.size() > capacity) return -1;
    int32_t length = static_cast<int32_t>(first.size());
    if (!first.empty()) std::memcpy(buffer, first.data(), first.size());
    inbound_bytes_ -= first.size();
    inbound_.pop_front();
    return length;
}

}  // namespace talvex::net
