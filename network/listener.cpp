#include "listener.h"

#include <poll.h>

#include <string>
#include <vector>

#include "connection/serve_connection.h"
#include "connection/session_outbox.h"
#include "platform/named_thread.h"
#include "room_server.h"

namespace talvex::net {

namespace {

enum class Pass { idle, worked, end };

// Routes every message waiting in the command queue. Taking them all in one
// pass (rather than one per pass) keeps a busy room from backing up behind the
// idle sleep.
Pass route_commands(CommandQueue &commands, RoomServerState &state) {
    state.listener_wake.clear();
    Pass pass = Pass::idle;
    while (std::optional<Command> command = commands.take()) {
        if (command->type == Command::Type::stop) return Pass::end;
        route_message(state, std::move(command->message));
        pass = Pass::worked;
        if (state.stopping()) return Pass::end;
    }
    // The host record closes the queue when it lets go of its sending end.
    if (pass == Pass::idle && commands.closed()) return Pass::end;
    return pass;
}

void refuse_connection(RoomServerState &state, Socket socket) {
    shutdown_both(socket);
    state.count_overflow();
    offer_overflow_event(state, 0);
    socket.close();
}

void start_connection_thread(RoomServerState &state, const std::shared_ptr<RoomServerState> &shared,
                             AcceptResult accepted, std::vector<NamedThread> &threads) {
    state.connection_count.fetch_add(1, std::memory_order_acq_rel);
    uint32_t number = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    auto socket = std::make_shared<Socket>(std::move(accepted.socket));
    Endpoint peer = accepted.peer;
    NamedThread thread;
    bool started = thread.start(kConnectionThreadPrefix + std::to_string(number), [socket, peer, shared, number] {
        serve_connection(std::move(*socket), peer, shared, number);
    });
    if (!started) {
        state.connection_count.fetch_sub(1, std::memory_order_acq_rel);
        socket->close();
        return;
    }
    threads.push_back(std::move(thread));
}

// Tries one non-blocking accept. Returns false when the listener must end.
bool accept_one(const Socket &listening, const std::shared_ptr<RoomServerState> &shared,
                std::vector<NamedThread> &threads, bool &accepted_any) {
    RoomServerState &state = *shared;
    AcceptResult accepted = accept_connection(listening);
    accepted_any = accepted.status == AcceptStatus::accepted;
    if (accepted.status == AcceptStatus::would_block) return true;
    if (accepted.status == AcceptStatus::failed) return false;
    if (state.connection_count.load(std::memory_order_acquire) >= state.max_connections) {
        refuse_connection(state, std::move(accepted.socket));
    } else {
        start_connection_thread(state, shared, std::move(accepted), threads);
    }
    return true;
}

// The idle pause: up to 2 ms, cut short by a waiting connection or a newly
// queued command, so a reply is routed at once rather than after the pause.
void wait_for_work(const Socket &listening, RoomServerState &state) {
    pollfd waits[2] = {{listening.fd(), POLLIN, 0}, {state.listener_wake.fd(), POLLIN, 0}};
    poll(waits, 2, kListenerIdleWaitMs);
}

// Joins connection threads that have already ended, so a long-running room
// does not keep one finished thread (and its stack) per connection it served.
void reap_finished_threads(std::vector<NamedThread> &threads) {
    for (auto it = threads.begin(); it != threads.end();) {
        if (it->finished()) {
            it->join();
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
}

// Frees the messages still queued when the listener ends and gives their
// bytes back to the budget, which keeps serving incoming events.
void drop_queued_commands(CommandQueue &commands, RoomServerState &state) {
    for (Command &command : commands.close_and_drain()) {
        if (command.type == Command::Type::message) state.budget.release(command.message.data.size());
    }
}

}  // namespace

void route_message(RoomServerState &state, OutgoingMessage message) {
    const size_t n = message.data.size();
    const uint32_t id = message.connection_id;
    std::shared_ptr<SessionOutbox> outbox;
    {
        std::lock_guard<std::mutex> lock(state.connections.lock);
        auto found = state.connections.sessions.find(id);
        if (found != state.connections.sessions.end()) outbox = found->second;
    }
    if (!outbox) {
        state.budget.release(n);
        push_event(state, HostEventKind::no_session, id);
        return;
    }
    switch (outbox->offer(message)) {
        case Offer::accepted:
            return;  // the session releases the bytes once it has written them
        case Offer::full:
            state.budget.release(n);
            state.count_overflow();
            offer_overflow_event(state, id);
            return;
        case Offer::closed:
            state.budget.release(n);
            push_event(state, HostEventKind::no_session, id);
            return;
    }
}

void run_listener(std::shared_ptr<CommandQueue> commands, Socket listening, std::shared_ptr<RoomServerState> state) {
    std::vector<NamedThread> threads;
    while (!state->stopping()) {
        Pass routed = route_commands(*commands, *state);
        if (routed == Pass::end) break;
        bool accepted_any = false;
        if (!accept_one(listening, state, threads, accepted_any)) break;
        if (routed == Pass::idle && !accepted_any) {
            reap_finished_threads(threads);
            wait_for_work(listening, *state);
        }
    }
    for (NamedThread &thread : threads) thread.join();
    threads.clear();
    // From here every send is refused as closed.
    drop_queued_commands(*commands, *state);
    commands.reset();
    state.reset();
    listening.close();
}

}  // namespace talvex::net
