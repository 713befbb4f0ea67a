// The worker thread of a native client: connecting, the session, reconnecting
// with a growing back-off and the handle's commands (client_worker.h).
#include "client/client_worker.h"

#include <deque>

namespace talvex::net {

namespace {

using Clock = std::chrono::steady_clock;

// Runs the client's connection as a loop of short turns on one thread. Each turn takes one queued
// command if there is one; otherwise it drops a session the caller has left, idles while none is
// wanted, serves the open session, or attempts a connection once the back-off has passed. Sends
// move from the channel to outgoing_ and then to the session, and received messages go to the
// shared state. The ticket ties these together: it moves on when a session is left or lost, which
// makes older sends and the old session stale.
class ClientWorker {
public:
    ClientWorker(ClientIdentity identity, std::shared_ptr<SharedClientState> state,
                 std::shared_ptr<CommandChannel> channel)
        : identity_(std::move(identity)), state_(std::move(state)), channel_(std::move(channel)) {}

    void run() {
        while (turn() == Turn::go_on) {
        }
        close_session();
        drop_outgoing();
        // Sends still in the channel are released; later offers see the
        // worker gone.
        for (ClientCommand &command : channel_->close_receiver()) release(command);
    }

private:
    enum class Turn { go_on, stop };

    Turn turn();
    Turn wait_for_command(std::chrono::milliseconds timeout);
    bool handle_command(ClientCommand &command);
    void attempt();
    Turn serve_session();
    bool write_outgoing();
    Turn handle_event(const ws::Event &event);
    void take_message(const ws::Event &event);
    void lose_session();
    void close_session();
    void drop_outgoing();
    void release(const ClientCommand &command);
    void schedule_retry();

    ClientIdentity identity_;
    std::shared_ptr<SharedClientState> state_;
    std::shared_ptr<CommandChannel> channel_;

    std::unique_ptr<ClientSession> session_;
    // The ticket the open session was started under. Once the shared ticket differs, turn() closes
    // the session.
    uint64_t session_ticket_ = 0;
    std::deque<ClientCommand> outgoing_;  // sends waiting to be written
    std::chrono::milliseconds backoff_ = kFirstBackoff;
    // The starting value is the present, so the first attempt is due at once.
    Clock::time_point next_attempt_ = Clock::now();
};

ClientWorker::Turn ClientWorker::turn() {
    // Commands come before network work, one a turn, so a backlog is worked off in order before
    // the session is served again.
    if (std::optional<ClientCommand> command = channel_->try_take()) {
        return handle_command(*command) ? Turn::stop : Turn::go_on;
    }
    // A disconnect or background entry moved the ticket on: this session is
    // no longer the caller's.
    if (session_ && state_->ticket.load() != session_ticket_) {
        close_session();
        state_->live = false;
        drop_outgoing();
    }
    if (!state_->wanted()) {
        close_session();
        drop_outgoing();
        // Idle is published without looking at the ticket, so 0 serves as a filler. After a
        // refusal the call changes nothing and the refusal stays readable.
        state_->publish_status(kClientIdle, 0);
        return wait_for_command(kClientStep);
    }
    if (session_) return serve_session();

    Clock::time_point now = Clock::now();
    if (now < next_attempt_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_attempt_ - now);
        // The cast cuts off fractions, so 0.4 ms left becomes 0; the added millisecond keeps the
        // loop from spinning until the attempt is due. The cap at kClientStep makes the worker
        // look at the flags again during a long back-off.
        return wait_for_command(std::min(left + std::chrono::milliseconds(1), kClientStep));
    }
    attempt();
    return Turn::go_on;
}

// Waits for a command without taking it: the next turn takes it first.
ClientWorker::Turn ClientWorker::wait_for_command(std::chrono::milliseconds timeout) {
    return channel_->wait(timeout) == CommandChannel::Wait::closed ? Turn::stop : Turn::go_on;
}

// True only for shutdown.
bool ClientWorker::handle_command(ClientCommand &command) {
    switch (command.kind) {
        case CommandKind::connect:
            return false;  // the flags already say it
        case CommandKind::set_background:
            // Coming back from the background needs no work here, because wanted() already reads
            // the cleared flag in the next turn.
            if (!command.flag) return false;
            [[fallthrough]];
        case CommandKind::disconnect:
            close_session();
            state_->live = false;
            drop_outgoing();
            state_->clear_inbound();
            // This has no effect if the caller has asked for a session again in the meantime,
            // since wanted() is then true.
            state_->publish_status(kClientIdle, 0);
            return false;
        case CommandKind::send:
            // A send accepted before the last disconnect, background entry or lost session carries
            // an older ticket. It only gives its reservation back.
            if (command.ticket == state_->ticket.load()) {
                outgoing_.push_back(std::move(command));
            } else {
                release(command);
            }
            return false;
        case CommandKind::shutdown:
            close_session();
            return true;
    }
    return false;
}

void ClientWorker::attempt() {
    // The ticket is read once, before connecting, so that a disconnect followed by a new connect
    // during the attempt is noticed even though wanted() is true again.
    const uint64_t attempt_ticket = state_->ticket.load();
    if (!state_->publish_status(kClientConnecting, attempt_ticket)) return;
    auto still_wanted = [&] { return state_->wanted() && state_->ticket.load() == attempt_ticket; };
    AttemptResult result = attempt_connection(identity_, still_wanted);

    switch (result.outcome) {
        case AttemptOutcome::connected:
            close_session();
            state_->last_error = kClientNoError;
            state_->live = true;
            if (!state_->publish_status(kClientConnected, attempt_ticket)) {
                // The caller left while the handshake ran.
                state_->live = false;
                result.session->close();
                state_->publish_status(kClientIdle, 0);
                return;
            }
            session_ = std::move(result.session);
            session_ticket_ = attempt_ticket;
            // A success starts the back-off over, so the first retry after a later loss waits
            // kFirstBackoff again.
            backoff_ = kFirstBackoff;
            return;
        case AttemptOutcome::failed:
            state_->last_error = kClientConnectionFailed;
            schedule_retry();
            return;
        case AttemptOutcome::abandoned:
            // Idle unless a new connect already asked for the next attempt.
            state_->publish_status(kClientIdle, 0);
            return;
        case AttemptOutcome::refused:
            // Publishing the refusal also clears connect_requested, which is what stops further
            // attempts. If the caller has left or started afresh meanwhile, the refusal belongs to
            // an old ticket and is ignored.
            if (state_->publish_status(kClientRefused, attempt_ticket)) {
                state_->last_error = kClientRefusedForGood;
                drop_outgoing();
            }
            return;
    }
}

ClientWorker::Turn ClientWorker::serve_session() {
    if (!write_outgoing()) {
        lose_session();
        return Turn::go_on;
    }
    ws::Event event;
    switch (session_->read_event(event)) {
        case ClientSession::Read::nothing:
            // This waits on the command channel and not on the socket: a new command ends the wait
            // early, arriving data does not.
            return wait_for_command(kClientStep);
        case ClientSession::Read::failed:
            lose_session();
            return Turn::go_on;
        case ClientSession::Read::event:
            return handle_event(event);
    }
    return Turn::go_on;
}

// Writes the waiting sends in order. Only those accepted under this
// session's ticket go out, and only while the session is still wanted. A
// send that does not fit the output buffer yet (the room is holding back its
// reading) stays first in the list for a later turn.
bool ClientWorker::write_outgoing() {
    while (!outgoing_.empty()) {
        const ClientCommand &next = outgoing_.front();
        bool current = next.ticket == session_ticket_ && state_->ticket.load() == session_ticket_ && state_->wanted();
        // Breaking here and not skipping ahead keeps the sends in order. Stale sends do not get
        // this check, as they need no room.
        if (current && !session_->has_room_for(next.bytes.size())) break;
        ClientCommand command = std::move(outgoing_.front());
        outgoing_.pop_front();
        // A stale send counts as written: it is dropped without ending the session.
        bool written = !current || session_->send_binary(command.bytes);
        // The command has left outgoing_, so drop_outgoing can no longer find it; its share must
        // be given back here even when the write failed.
        release(command);
        if (!written) return false;
    }
    // The flush runs even when nothing was added, because output left over from earlier turns may
    // still be waiting.
    return session_->flush();
}

ClientWorker::Turn ClientWorker::handle_event(const ws::Event &event) {
    switch (event.kind) {
        case ws::EventKind::message:
            // The session carries binary messages only.
            if (event.is_text) {
                lose_session();
            } else {
                take_message(event);
            }
            break;
        case ws::EventKind::ping:
            if (!session_->send_pong(event.payload)) lose_session();
            break;
        case ws::EventKind::close:
            // The answer must go out first, since lose_session destroys the session.
            session_->answer_close(event.close_code);
            lose_session();
            break;
        case ws::EventKind::error:  // includes a message over 65,536 bytes
            lose_session();
            break;
        case ws::EventKind::pong:
        case ws::EventKind::none:
            break;
    }
    return Turn::go_on;
}

void ClientWorker::take_message(const ws::Event &event) {
    std::vector<uint8_t> message(event.payload.begin(), event.payload.end());
    // A message read after the caller left is discarded, so it cannot turn up in the queue of the
    // next session.
    bool current = state_->live.load() && state_->wanted() && state_->ticket.load() == session_ticket_;
    if (!current) return;
    if (!state_->append_inbound(std::move(message))) state_->last_error = kClientInboundFull;
}

void ClientWorker::lose_session() {
    close_session();
    // Sends still in the channel were accepted for the lost session. With the ticket moved on,
    // handle_command releases them instead of writing them to the next one.
    state_->ticket.fetch_add(1);
    drop_outgoing();
    state_->live = false;
    state_->settle_status_after_loss();
    // The error is set before the queue is cleared, so a poll that finds the queue emptied by the
    // loss can report it.
    state_->last_error = kClientConnectionFailed;
    state_->clear_inbound();
    schedule_retry();
}

void ClientWorker::close_session() {
    if (!session_) return;
    session_->close();
    session_.reset();
}

void ClientWorker::drop_outgoing() {
    for (const ClientCommand &command : outgoing_) release(command);
    outgoing_.clear();
}

void ClientWorker::release(const ClientCommand &command) {
    if (command.kind == CommandKind::send) state_->release_send(command.bytes.size());
}

void ClientWorker::schedule_retry() {
    // The current delay is used first and doubled afterwards: failures in a row wait 100, 200,
    // 400, 800, 1600 and then 2000 ms each time.
    next_attempt_ = Clock::now() + backoff_;
    backoff_ = next_backoff(backoff_);
}

}  // namespace

std::chrono::milliseconds next_backoff(std::chrono::milliseconds delay) {
    return std::min(delay * 2, kLongestBackoff);
}

void run_client_worker(ClientIdentity identity, std::shared_ptr<SharedClientState> state,
                       std::shared_ptr<CommandChannel> channel) {
    ClientWorker(std::move(identity), std::move(state), std::move(channel)).run();
}

}  // namespace talvex::net
