// The bounded channel of commands from a native client's handle to its worker
// thread (command_channel.h).
#include "client/command_channel.h"

namespace talvex::net {

// Passes commands from the handle to the worker through a bounded queue in first-in, first-out
// order. One mutex guards the queue and both closed flags, and one condition variable serves the
// worker waiting for commands as well as a sender waiting for room, so changes wake all waiters.
// Each side closes its own end to release the other.
Offer CommandChannel::offer(ClientCommand &command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (receiver_closed_) return Offer::closed;
        if (commands_.size() >= capacity_) return Offer::full;
        // The move happens only after both checks, so a refused command is still whole for the
        // caller.
        commands_.push_back(std::move(command));
    }
    changed_.notify_all();
    return Offer::accepted;
}

bool CommandChannel::send_waiting(ClientCommand command) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return receiver_closed_ || commands_.size() < capacity_; });
        if (receiver_closed_) return false;
        commands_.push_back(std::move(command));
    }
    changed_.notify_all();
    return true;
}

std::optional<ClientCommand> CommandChannel::try_take() {
    std::optional<ClientCommand> command;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (commands_.empty()) return std::nullopt;
        command = std::move(commands_.front());
        commands_.pop_front();
    }
    changed_.notify_all();  // a sender may be waiting for room
    return command;
}

CommandChannel::Wait CommandChannel::wait(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool woken = changed_.wait_for(lock, timeout, [&] { return !commands_.empty() || sender_closed_; });
    // Queued commands win over a closed sender, so the worker takes what is left before it hears
    // closed.
    if (!commands_.empty()) return Wait::ready;
    return woken ? Wait::closed : Wait::timed_out;
}

std::deque<ClientCommand> CommandChannel::close_receiver() {
    std::deque<ClientCommand> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        receiver_closed_ = true;
        // Flag and swap share one lock, so no command can slip in after the queue was handed back.
        left.swap(commands_);
    }
    changed_.notify_all();
    return left;
}

void CommandChannel::close_sender() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sender_closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace talvex::net
