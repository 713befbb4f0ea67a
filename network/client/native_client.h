// The caller's side of a native client: what the talvex_network_client_*
// functions do once their arguments are checked. A client joins one room
// from its join link and keeps one resume credential for its whole life, so
// the room gives it back the same connection id on every reconnection.
//
// Every operation except destruction returns at once: the network is left
// to the worker thread (client_worker.h), reached through the command
// channel and the shared client state.
#ifndef TALVEX_NETWORK_CLIENT_NATIVE_CLIENT_H
#define TALVEX_NETWORK_CLIENT_NATIVE_CLIENT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "client/client_state.h"
#include "client/command_channel.h"
#include "platform/named_thread.h"

namespace talvex::net {

class NativeClient {
public:
    // Nothing when the link is refused or the worker cannot be started.
    static std::unique_ptr<NativeClient> create(std::string_view link);

    // Stops and joins the worker.
    ~NativeClient();

    NativeClient(const NativeClient &) = delete;
    NativeClient &operator=(const NativeClient &) = delete;

    int32_t connect();
    int32_t disconnect();
    int32_t set_background(bool flag);
    // The caller has checked the length (at most 65,536 bytes).
    int32_t send(const uint8_t *bytes, size_t length);
    int32_t poll(uint8_t *buffer, size_t capacity);
    int32_t checkpoint(int32_t seat, int32_t sequence);

    int32_t status() const { return state_->status.load(); }
    int32_t resume_seat() const { return state_->resume_seat.load(); }
    int32_t last_sequence() const { return state_->last_sequence.load(); }

private:
    NativeClient() = default;

    // Offers a control command: 0, also when a full channel dropped it (the
    // worker reads the flags at its next turn); -2 when the worker is gone.
    int32_t offer_control(ClientCommand command);
    // The caller's half of dropping the current session: the ticket moves on,
    // so nothing of that session reaches the caller any more.
    void leave_session();
    void stop_worker();

    std::shared_ptr<SharedClientState> state_;
    std::shared_ptr<CommandChannel> channel_;
    std::mutex worker_lock_;
    NamedThread worker_;
};

}  // namespace talvex::net

#endif
