// The bounded channel that carries the caller's commands to a client's
// worker thread, in the order they were offered. The caller never waits
// (except destroy, which must get its shutdown through); the worker waits
// for a command at most one step of 25 ms at a time.
#ifndef TALVEX_NETWORK_CLIENT_COMMAND_CHANNEL_H
#define TALVEX_NETWORK_CLIENT_COMMAND_CHANNEL_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "queues/bounded_queue.h"

namespace talvex::net {

inline constexpr size_t kCommandChannelCapacity = 256;

enum class CommandKind { connect, disconnect, set_background, send, shutdown };

struct ClientCommand {
    CommandKind kind = CommandKind::connect;
    bool flag = false;           // set_background
    std::vector<uint8_t> bytes;  // send: the caller's message, copied
    uint64_t ticket = 0;         // send: the ticket read when it was accepted
};

class CommandChannel {
public:
    explicit CommandChannel(size_t capacity = kCommandChannelCapacity) : capacity_(capacity) {}

    // Never waits. On `full` or `closed` (the worker is gone) the command
    // stays with the caller.
    Offer offer(ClientCommand &command);
    // Waits for room; false when the worker is gone.
    bool send_waiting(ClientCommand command);

    std::optional<ClientCommand> try_take();

    enum class Wait { ready, timed_out, closed };
    // Waits until a command is queued (it is not taken), `timeout` has passed,
    // or the sending side is gone with nothing left queued.
    Wait wait(std::chrono::milliseconds timeout);

    // The worker's end is gone: later offers are refused, and what is still
    // queued is handed back so its sends can be released.
    std::deque<ClientCommand> close_receiver();
    // The handle's end is gone.
    void close_sender();

private:
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ClientCommand> commands_;
    bool receiver_closed_ = false;
    bool sender_closed_ = false;
};

}  // namespace talvex::net

#endif
