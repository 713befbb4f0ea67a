// An answer the room has made, written as far as its socket takes it and
// finished later without waiting on its peer (finishing_answer.h).
#include "connection/finishing_answer.h"

#include <algorithm>
#include <array>

#include "host_events.h"
#include "room_server.h"

namespace talvex::net {

// Carries an answer through two phases, each step without blocking: sending head and body, then
// draining what the peer still sends until it closes. advance runs the phase that wait_ names, and
// can pass from the first to the second in one call. The event is posted once, when the writing
// ends either way. finish_answer tries on the calling thread first and queues under the lock only
// what must still wait. since_ is declared before deadline_, so the limit can be counted from it.
FinishingAnswer::FinishingAnswer(Socket socket, Endpoint peer, std::string head, std::span<const uint8_t> body,
                                 std::chrono::milliseconds limit, std::optional<AnswerEvent> event)
    : socket_(std::move(socket)),
      peer_(peer),
      head_(std::move(head)),
      body_(body),
      event_(std::move(event)),
      since_(Clock::now()),
      deadline_(since_ + limit) {}

FinishingAnswer::Wait FinishingAnswer::advance(RoomServerState &state) {
    if (wait_ == Wait::to_send) wait_ = send_rest(state);
    if (wait_ == Wait::for_close) wait_ = discard_until_closed();
    return wait_;
}

FinishingAnswer::Wait FinishingAnswer::send_rest(RoomServerState &state) {
    const size_t total = head_.size() + body_.size();
    while (sent_ < total) {
        const bool in_head = sent_ < head_.size();
        const uint8_t *from = in_head ? reinterpret_cast<const uint8_t *>(head_.data()) + sent_
                                      : body_.data() + (sent_ - head_.size());
        // One send never spans head and body. With a 200-byte head and a 1000-byte body, sent_ at
        // 150 offers the last 50 head bytes; at 200 it offers the body from its first byte, length
        // 1000.
        const size_t length = in_head ? head_.size() - sent_ : total - sent_;
        IoResult result = send_now(socket_, from, length);
        // sent_ stays as it is, so the next advance resumes at the same byte. Once the deadline
        // has passed, a blocked send falls through to giving up.
        if (result.status == IoStatus::would_block && !expired(Clock::now())) return Wait::to_send;
        if (result.status != IoStatus::done) {
            // Not read in its time, or the peer is gone: a reset, since it is
            // not reading.
            give_up(state);
            return Wait::none;
        }
        sent_ += result.length;
    }
    // Posted before the drain, so the event does not wait for the peer to close.
    post_event(state);
    if (!has_unread_bytes(socket_)) {
        socket_.close();
        return Wait::none;
    }
    shutdown_send(socket_);
    // The send deadline is replaced, so expired() now measures the drain alone, with its own full
    // 2 s.
    deadline_ = Clock::now() + std::chrono::milliseconds(kGracefulCloseMs);
    return Wait::for_close;
}

FinishingAnswer::Wait FinishingAnswer::discard_until_closed() {
    std::array<uint8_t, 4096> buffer;
    while (discarded_ < kGracefulCloseBytes) {
        IoResult got = receive_now(socket_, buffer.data(), std::min(buffer.size(), kGracefulCloseBytes - discarded_));
        if (got.status == IoStatus::would_block && !expired(Clock::now())) return Wait::for_close;
        if (got.status != IoStatus::done) break;  // closed, failed or out of time
        discarded_ += got.length;
    }
    socket_.close();
    return Wait::none;
}

void FinishingAnswer::give_up(RoomServerState &state) {
    post_event(state);
    // wait_ is still to_send when send_rest calls this, because advance stores the new value only
    // after send_rest returns. In for_close the answer is already written whole, and a reset could
    // make the peer lose it.
    if (wait_ == Wait::to_send) {
        reset_and_close(socket_);
    } else {
        socket_.close();
    }
    wait_ = Wait::none;
}

void FinishingAnswer::post_event(RoomServerState &state) {
    if (!event_) return;
    push_event(state, event_->kind, event_->connection_id, std::move(event_->data));
    // Emptying the event turns later calls into no-ops, such as give_up during the drain.
    event_.reset();
}

void finish_answer(RoomServerState &state, FinishingAnswer answer) {
    if (answer.advance(state) == FinishingAnswer::Wait::none) return;
    {
        std::lock_guard<std::mutex> lock(state.handed_answers.lock);
        state.handed_answers.answers.push_back(std::move(answer));
    }
    // Raised after the push, so the woken listener finds the answer in the list.
    state.listener_wake.raise();
}

}  // namespace talvex::net
