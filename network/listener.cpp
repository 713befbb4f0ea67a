// The listener thread of a room server: accepting connections, answering file
// requests itself, starting and joining the connection threads that hold the
// request slots, and routing the caller's messages to their sessions
// (listener.h).
#include "listener.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "connection/request_slot.h"
#include "connection/serve_connection.h"
#include "connection/session_outbox.h"
#include "finishing_answers.h"
#include "platform/named_thread.h"
#include "room_server.h"
#include "waiting_connections.h"

namespace talvex::net {

namespace {

enum class Pass { idle, worked, end };

using Clock = std::chrono::steady_clock;

// How many connections one pass accepts at most before it routes again.
constexpr int kAcceptsPerPass = 16;

// How many requests that sent more than their heads one pass answers at
// most. No browser sends past a GET's head, and each such answer then waits
// on its peer's close; a device asking so again and again, as fast as it is
// answered, would make every pass long. Answering a few a pass keeps passes
// short, so a newcomer's request, which is answered before them, is taken
// within one short pass.
constexpr int kBeyondHeadAnswersPerPass = 2;

// When the system has no descriptor or memory for a connection waiting in
// the backlog, and the room has no idle connection to let go of, accepting
// rests this long before it tries again (the connection waits in the backlog
// meanwhile): descriptors come back as requests end and peers leave.
constexpr auto kAcceptRest = std::chrono::milliseconds(50);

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

// A connection the room cannot take even as a waiting one: closed
// unanswered, counted, and told to the game as an overflow.
void refuse_connection(RoomServerState &state, Socket socket) {
    shutdown_both(socket);
    state.count_overflow();
    offer_overflow_event(state, 0);
    socket.close();
}

// A connection thread the listener started, with where its request slot is.
struct ConnectionThread {
    NamedThread thread;
    std::shared_ptr<std::atomic<SlotState>> slot;
};

void start_connection_thread(RoomServerState &state, const std::shared_ptr<RoomServerState> &shared,
                             WaitingConnection waiting, std::vector<ConnectionThread> &threads) {
    state.requests_in_progress.fetch_add(1, std::memory_order_acq_rel);
    uint32_t number = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    auto socket = std::make_shared<Socket>(std::move(waiting.socket));
    auto head = std::make_shared<std::vector<uint8_t>>(waiting.head.take());
    auto slot = std::make_shared<std::atomic<SlotState>>(SlotState::held);
    Endpoint peer = waiting.peer;
    NamedThread thread;
    bool started = thread.start(kConnectionThreadPrefix + std::to_string(number),
                                [socket, head, peer, shared, number, slot] {
                                    serve_connection(std::move(*socket), peer, shared, number, std::move(*head), slot);
                                });
    if (!started) {
        state.requests_in_progress.fetch_sub(1, std::memory_order_acq_rel);
        socket->close();
        return;
    }
    threads.push_back(ConnectionThread{std::move(thread), std::move(slot)});
}

// Joins the connection threads that have ended, so the room keeps no
// finished thread (and its stack) per connection it served. A thread that
// left its request slot to the listener has done its request and has only
// its way out left: it is waited for, and only then is its slot given back,
// so a thread for the next request starts only once the last one is gone
// (on a busy core the wait lets the ending thread have the core). A thread
// that gave its slot back itself (a session) is joined once it has ended,
// never waiting for it. Done on every pass, busy or idle, before any thread
// is started: a flood can keep every pass busy for as long as it lasts. The
// list holds only the threads that have not been joined yet, a handful.
void join_finished_threads(RoomServerState &state, std::vector<ConnectionThread> &threads) {
    for (ConnectionThread &connection : threads) {
        if (connection.slot->load(std::memory_order_acquire) == SlotState::left_to_listener) {
            connection.thread.join();
            state.requests_in_progress.fetch_sub(1, std::memory_order_acq_rel);
        } else {
            connection.thread.try_join();
        }
    }
    std::erase_if(threads, [](const ConnectionThread &connection) { return !connection.thread.running(); });
}

// Answers a file request at once, without a thread: what the socket takes
// now is written, and the rest waits on its peer among the finishing answers.
void answer_file_now(RoomServerState &state, WaitingConnection request, FinishingAnswers &finishing) {
    const uint32_t number = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    const std::vector<uint8_t> head = request.head.take();
    FinishingAnswer answer = answer_file_request(std::move(request.socket), request.peer, state, number, head);
    if (answer.advance(state) != FinishingAnswer::Wait::none) finishing.add(state, std::move(answer));
}

// Answers the waiting connections whose heads are whole, fairly
// (WaitingConnections::take_next_whole says in what order): file requests
// at once, and those that need a thread (sessions, a file's digest)
// on threads of their own while request slots are free. Of the requests
// that sent more than their heads, it answers `most_beyond_head` at most.
// True when it took any.
bool start_whole_requests(const std::shared_ptr<RoomServerState> &shared, WaitingConnections &waiting,
                          FinishingAnswers &finishing, std::vector<ConnectionThread> &threads, int most_beyond_head) {
    RoomServerState &state = *shared;
    join_finished_threads(state, threads);
    bool started = false;
    int beyond_head_taken = 0;
    // What each address holds as the pass begins: counting again after each
    // answer would cost a flood's every request a count of them all.
    const std::map<uint32_t, size_t> held = finishing.places_by_address();
    while (true) {
        const bool slot_free = state.requests_in_progress.load(std::memory_order_acquire) < state.max_connections;
        const bool beyond_head_allowed = beyond_head_taken < most_beyond_head;
        std::optional<WaitingConnection> next = waiting.take_next_whole(
            [slot_free, beyond_head_allowed](const WaitingConnection &c) {
                return (slot_free || !c.needs_thread) &&
                       (beyond_head_allowed || !c.sent_beyond_head);
            },
            [&held](uint32_t address) {
                auto found = held.find(address);
                return found == held.end() ? size_t{0} : found->second;
            });
        if (!next) break;
        started = true;
        if (next->sent_beyond_head) ++beyond_head_taken;
        if (next->needs_thread) {
            start_connection_thread(state, shared, std::move(*next), threads);
        } else {
            answer_file_now(state, std::move(*next), finishing);
        }
    }
    return started;
}

// A connection the room answers without a thread: closed unanswered, and
// told to the game as a connection of its own number that ended without a
// session.
void end_without_answer(RoomServerState &state, WaitingConnection ended) {
    uint32_t number = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    ended.socket.close();
    push_event(state, HostEventKind::no_session, number);
}

// Heads that ran past the largest head: closed unanswered.
void end_too_long_heads(RoomServerState &state, WaitingConnections &waiting) {
    for (WaitingConnection &ended : waiting.take_too_long()) end_without_answer(state, std::move(ended));
}

// Whole requests beyond the waiting places, once silent connections have
// begun their heads and no unfinished head is left to give way: refused.
void refuse_beyond_places(RoomServerState &state, WaitingConnections &waiting) {
    for (WaitingConnection &refused : waiting.take_beyond_places()) refuse_connection(state, std::move(refused.socket));
}

// A place among the waiting connections for a newcomer whose head has
// begun: whatever can start now starts, and else the oldest connection whose
// head is not whole gives way. False when every place is held by a whole
// request.
bool make_waiting_place(const std::shared_ptr<RoomServerState> &shared, WaitingConnections &waiting,
                        FinishingAnswers &finishing, std::vector<ConnectionThread> &threads) {
    if (!waiting.full()) return true;
    waiting.read_heads();
    end_too_long_heads(*shared, waiting);
    start_whole_requests(shared, waiting, finishing, threads, std::numeric_limits<int>::max());
    refuse_beyond_places(*shared, waiting);
    return !waiting.full() || waiting.drop_oldest_unfinished();
}

// The system had no descriptor or memory for a newcomer. When one waits in
// the backlog, the oldest idle connection of the room's gives way to it, and
// the accept may be tried again at once (true); with none to give way,
// accepting rests a moment.
bool free_descriptor_for_newcomer(const Socket &listening, WaitingConnections &waiting, Clock::time_point &rest_until) {
    if (!connection_waiting(listening)) return false;
    if (waiting.drop_oldest_idle()) return true;
    rest_until = Clock::now() + kAcceptRest;
    return false;
}

// Accepts the connections waiting in the listening socket (a few a pass, so
// routing keeps its pace) into the waiting list. A silent one needs no
// waiting place. Running short of descriptors or memory is only a pause.
// Returns false when the listening socket has failed for good;
// `accepted_any` tells whether any came.
bool accept_connections(const Socket &listening, const std::shared_ptr<RoomServerState> &shared,
                        WaitingConnections &waiting, FinishingAnswers &finishing, std::vector<ConnectionThread> &threads,
                        Clock::time_point &rest_until, bool &accepted_any) {
    accepted_any = false;
    if (Clock::now() < rest_until) return true;
    for (int i = 0; i < kAcceptsPerPass; ++i) {
        AcceptResult accepted = accept_connection(listening);
        if (accepted.status == AcceptStatus::would_block) return true;
        if (accepted.status == AcceptStatus::no_resources) {
            if (free_descriptor_for_newcomer(listening, waiting, rest_until)) continue;
            return true;
        }
        if (accepted.status == AcceptStatus::failed) return false;
        accepted_any = true;
        WaitingConnection newcomer =
            WaitingConnections::arrive(std::move(accepted.socket), accepted.peer, std::chrono::steady_clock::now());
        if (!WaitingConnections::needs_place(newcomer) || make_waiting_place(shared, waiting, finishing, threads)) {
            waiting.add(std::move(newcomer));
        } else {
            refuse_connection(*shared, std::move(newcomer.socket));
        }
    }
    return true;
}

// A connection that waited its whole time: one that never spoke is closed
// without a word, as a peer that connects and leaves; one whose head began
// and never ended is closed unanswered, as a request that went wrong; one
// whose whole request found no slot is refused.
void expire_waiting(RoomServerState &state, WaitingConnections &waiting) {
    const auto limit = std::chrono::milliseconds(kRequestHeadDeadlineMs);
    for (WaitingConnection &expired : waiting.take_expired(std::chrono::steady_clock::now(), limit)) {
        if (expired.progress == HeadProgress::whole) {
            refuse_connection(state, std::move(expired.socket));
        } else if (expired.head.begun()) {
            end_without_answer(state, std::move(expired));
        }
    }
}

// Waits up to `wait_ms` for a connection (unless accepting rests), a newly
// queued command, a freed request slot, more of a waiting connection's head
// or a peer an answer waits on; reads the heads that have more and moves
// those answers on.
void wait_for_work(const Socket &listening, RoomServerState &state, WaitingConnections &waiting,
                   FinishingAnswers &finishing, int wait_ms, bool accepting_rests, std::vector<pollfd> &entries) {
    constexpr size_t kFixed = 2;
    waiting.poll_entries(entries, kFixed);
    const size_t first_answer = entries.size();
    finishing.poll_entries(entries);
    // A negative descriptor is passed over: a connection left in the backlog
    // does not cut every wait short while accepting rests.
    entries[0] = pollfd{accepting_rests ? -1 : listening.fd(), POLLIN, 0};
    entries[1] = pollfd{state.listener_wake.fd(), POLLIN, 0};
    if (poll(entries.data(), entries.size(), wait_ms) <= 0) return;
    waiting.read_polled(entries, kFixed);
    finishing.advance_polled(state, entries, first_answer);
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
    std::vector<ConnectionThread> threads;
    WaitingConnections waiting;
    FinishingAnswers finishing;
    std::vector<pollfd> poll_entries;
    Clock::time_point accepting_rests_until{};
    while (!state->stopping()) {
        Pass routed = route_commands(*commands, *state);
        if (routed == Pass::end) break;
        finishing.take_handed(*state);
        bool accepted_any = false;
        if (!accept_connections(listening, state, waiting, finishing, threads, accepting_rests_until, accepted_any))
            break;
        end_too_long_heads(*state, waiting);
        bool started_any = start_whole_requests(state, waiting, finishing, threads, kBeyondHeadAnswersPerPass);
        refuse_beyond_places(*state, waiting);
        expire_waiting(*state, waiting);
        finishing.expire(*state, Clock::now());
        bool idle = routed == Pass::idle && !accepted_any && !started_any;
        // The idle pause, cut short by anything the listener must act on;
        // after a busy pass only a look at the waiting connections.
        wait_for_work(listening, *state, waiting, finishing, idle ? kListenerIdleWaitMs : 0,
                      Clock::now() < accepting_rests_until, poll_entries);
    }
    // From here the room accepts nothing more, which its status tells.
    state->listener_ended.store(true, std::memory_order_release);
    waiting.close_all();
    finishing.close_all();
    for (ConnectionThread &connection : threads) connection.thread.join();
    threads.clear();
    // What the threads handed over last is closed too.
    finishing.take_handed(*state);
    finishing.close_all();
    // From here every send is refused as closed.
    drop_queued_commands(*commands, *state);
    commands.reset();
    state.reset();
    listening.close();
}

}  // namespace talvex::net
