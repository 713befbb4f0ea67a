// The caller's side of a native client: creating it from a join link and
// handing its operations to the worker thread (native_client.h).
#include "client/native_client.h"

#include "client/client_worker.h"
#include "client/join_link.h"
#include "platform/random.h"

namespace talvex::net {

// Turns the caller's operations into changes of the shared state plus a command for the worker,
// which does the network work. create starts that worker with its own references to the state and
// the channel. Control calls set the flags, ticket and status first and then queue a command, so
// the caller sees the new status without waiting for the worker. The destructor ends the worker
// and joins it.
std::unique_ptr<NativeClient> NativeClient::create(std::string_view link) {
    std::optional<JoinLink> parsed = parse_join_link(link);
    if (!parsed) return nullptr;
    ClientIdentity identity{std::move(parsed->authority), std::move(parsed->secret_text), parsed->server, {}};
    // The credential is filled once per client, so reconnects by the same worker use the same one.
    fill_random(identity.credential.data(), identity.credential.size());

    std::unique_ptr<NativeClient> client(new NativeClient);
    client->state_ = std::make_shared<SharedClientState>();
    client->channel_ = std::make_shared<CommandChannel>();
    bool started = client->worker_.start(
        kClientWorkerName,
        [identity = std::move(identity), state = client->state_, channel = client->channel_] {
            run_client_worker(identity, state, channel);
        },
        kClientWorkerStackBytes);
    if (!started) {
        client->channel_->close_receiver();  // lets the destructor's shutdown through
        return nullptr;
    }
    return client;
}

NativeClient::~NativeClient() {
    stop_worker();
}

void NativeClient::stop_worker() {
    state_->connect_requested = false;  // abandons an attempt at its next step
    state_->live = false;
    ClientCommand shutdown;
    shutdown.kind = CommandKind::shutdown;
    // This waits for room instead of giving up on a full channel: no flag stands for shutdown, so
    // the join below depends on the command getting through.
    channel_->send_waiting(std::move(shutdown));
    std::lock_guard<std::mutex> lock(worker_lock_);
    worker_.join();
    channel_->close_sender();
}

int32_t NativeClient::offer_control(ClientCommand command) {
    // A full channel still counts as success, because the flags and the ticket already carry the
    // change and the worker reads them in its turns.
    return channel_->offer(command) == Offer::closed ? -2 : 0;
}

void NativeClient::leave_session() {
    state_->leave_session_by_caller();
    state_->clear_inbound();
}

int32_t NativeClient::connect() {
    state_->connect_requested = true;
    // In the background the request is only remembered; set_background(false) acts on it later.
    if (state_->background.load() || state_->status.load() == kClientConnected) return 0;
    state_->want_session_by_caller();
    return offer_control(ClientCommand{CommandKind::connect, false, {}, 0});
}

int32_t NativeClient::disconnect() {
    // The wish is withdrawn before the ticket moves on. Otherwise the worker could publish
    // connecting again under the new ticket.
    state_->connect_requested = false;
    leave_session();
    return offer_control(ClientCommand{CommandKind::disconnect, false, {}, 0});
}

int32_t NativeClient::set_background(bool flag) {
    // exchange returns the old value, so repeating the same setting does not end a session or
    // queue a command.
    if (state_->background.exchange(flag) == flag) return 0;
    if (flag) {
        leave_session();
    } else if (state_->connect_requested.load()) {
        state_->want_session_by_caller();
    }
    return offer_control(ClientCommand{CommandKind::set_background, flag, {}, 0});
}

int32_t NativeClient::send(const uint8_t *bytes, size_t length) {
    if (!state_->wanted()) return -2;
    // The share is reserved before the bytes are copied, so a message over the limits costs no
    // copy. From here on, each failing path must release it; once accepted, that is the worker's
    // task.
    if (state_->reserve_send(length) != SendReservation::reserved) return -3;
    ClientCommand command{CommandKind::send, false, std::vector<uint8_t>(bytes, bytes + length), state_->ticket.load()};
    switch (channel_->offer(command)) {
        case Offer::accepted:
            return 0;
        case Offer::full:
            state_->release_send(length);
            return -3;
        case Offer::closed:
            state_->release_send(length);
            return -2;
    }
    return -2;
}

int32_t NativeClient::poll(uint8_t *buffer, size_t capacity) {
    return state_->poll_inbound(buffer, capacity);
}

int32_t NativeClient::checkpoint(int32_t seat, int32_t sequence) {
    // A seat of -1 is allowed and equals the starting value of resume_seat. A rejected checkpoint
    // leaves the stored pair as it was.
    if (seat < -1 || seat > 7 || sequence < 0) {
        state_->last_error = kClientBadCheckpoint;
        return -1;
    }
    state_->resume_seat = seat;
    state_->last_sequence = sequence;
    return 0;
}

}  // namespace talvex::net
