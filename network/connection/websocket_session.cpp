// A phone's WebSocket session on its connection thread: the handshake, reading
// the phone's frames, writing the game's messages and the close
// (websocket_session.h).
#include "connection/websocket_session.h"

#include <poll.h>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "connection/finishing_answer.h"
#include "connection/http_response.h"
#include "connection/http_request.h"
#include "connection/request_slot.h"
#include "connection/resume_table.h"
#include "connection/session_outbox.h"
#include "connection/session_request.h"
#include "connection/serve_connection.h"
#include "connection/websocket_codec.h"
#include "connection/websocket_handshake.h"
#include "lan/ipv4.h"
#include "room_server.h"

namespace talvex::net {

namespace {

constexpr size_t kReadBufferSize = 8192;
// The Close every session gets when the room stops: "going away", so that a
// phone tells a room its host ended from a connection that merely dropped
// (no Close at all) and stops trying to come back.
constexpr uint16_t kRoomStoppedCloseCode = ws::kCloseGoingAway;
const ws::MaskKey kNoMask{};

// The Close a new phone gets when every credential is held: a page cannot
// read a refused handshake (the browser reports every refusal alike), so the
// room accepts it only to close it at once with a code of its own, which the
// page tells apart and says that the room is full. The same 15 a join gets
// when every seat is taken.
constexpr uint16_t kRoomFullCloseCode = 4015;
constexpr std::string_view kRoomFullReason = "room full";

// How often a session holding a message looks again for room in the event
// queue: the game makes room at its own pace (a few events each tick), and a
// waiting session still answers its outbox's wake-up at once.
constexpr int kRoomRetryMs = 2;

// What one write of outgoing messages holds at most: room for the largest
// message, and for a burst of small ones before it.
constexpr size_t kBatchCapacity = ws::kMaxServerFrameSize + 16 * 1024;

// What a session needs while it runs.
struct Session {
    Socket &socket;
    RoomServerState &state;
    uint32_t id;
    std::shared_ptr<SessionOutbox> outbox;
    ws::Decoder decoder{ws::Role::server};
    // Sized for the largest message with its header, so every message the
    // game may send (up to 65,536 bytes) can be written.
    std::vector<uint8_t> frame = std::vector<uint8_t>(ws::kMaxServerFrameSize);
    // Outgoing messages encoded and not yet written (the first `batch_used`
    // bytes), and the bytes of their payloads held in the byte budget.
    std::vector<uint8_t> batch = std::vector<uint8_t>(kBatchCapacity);
    size_t batch_used = 0;
    size_t batch_message_bytes = 0;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kReadBufferSize);
    // Bytes read from the phone and not yet decoded (a view into `buffer`).
    std::span<const uint8_t> unread{};
    // A message from the phone that found no room in the event queue yet.
    // While one is held the session reads nothing more, so the phone's
    // messages wait in its socket (and, once that is full, on the phone)
    // instead of being lost.
    std::optional<std::vector<uint8_t>> held_message{};
};

bool write_text(const Socket &socket, const std::string &text, const std::atomic<bool> &stop) {
    return write_all(socket, reinterpret_cast<const uint8_t *>(text.data()), text.size(), stop);
}

bool write_frame(Session &session, size_t size) {
    return size != 0 && write_all(session.socket, session.frame.data(), size, session.state.stop_flag);
}

void send_close(Session &session, uint16_t code) {
    write_frame(session, ws::encode_close(ws::Role::server, code, {}, kNoMask, session.frame));
}

// Writes the messages gathered in the batch in one write and gives their
// bytes back to the budget, written or not; false when the write failed.
bool write_batch(Session &session) {
    bool written = session.batch_used == 0 ||
                   write_all(session.socket, session.batch.data(), session.batch_used, session.state.stop_flag);
    session.state.budget.release(session.batch_message_bytes);
    session.batch_used = 0;
    session.batch_message_bytes = 0;
    return written;
}

// Writes every message waiting in the outbox, in order. The messages taken
// in one pass go out together, as many frames to a write as the batch holds,
// so a busy session makes one system call for a burst rather than one per
// message. A failed write stops the draining; the messages behind it wait
// for the next pass.
void drain_outbox(Session &session) {
    session.outbox->clear_wake();
    while (std::optional<OutgoingMessage> message = session.outbox->take()) {
        if (session.batch_used + ws::kMaxServerFrameSize > kBatchCapacity && !write_batch(session)) {
            session.state.budget.release(message->data.size());
            return;
        }
        session.batch_used += ws::encode_message(ws::Role::server, false, message->data, kNoMask,
                                                 std::span<uint8_t>(session.batch).subspan(session.batch_used));
        session.batch_message_bytes += message->data.size();
    }
    write_batch(session);
}

enum class Read { go_on, end };

// Offers the held message; true once it is in the event queue (or the queue
// has closed, when the room is going away and the message with it).
bool deliver_held_message(Session &session) {
    if (offer_message_event(session.state, session.id, *session.held_message) == MessageOffer::no_room) return false;
    session.held_message.reset();
    return true;
}

// Waits a moment for room in the event queue, or less when a message for the
// phone arrives.
void wait_for_room(Session &session) {
    pollfd wake{session.outbox->wake_fd(), POLLIN, 0};
    poll(&wake, 1, kRoomRetryMs);
}

// Handles the events in the unread bytes, stopping early when a message
// finds no room: the rest stays unread until it has been delivered.
Read handle_bytes(Session &session) {
    while (!session.unread.empty()) {
        ws::Event event;
        session.unread = session.unread.subspan(session.decoder.feed(session.unread, event));
        switch (event.kind) {
            case ws::EventKind::none:
                return Read::go_on;
            case ws::EventKind::message:
                session.held_message.emplace(event.payload.begin(), event.payload.end());
                if (!deliver_held_message(session)) return Read::go_on;
                break;
            case ws::EventKind::ping:
                write_frame(session, ws::encode_pong(ws::Role::server, event.payload, kNoMask, session.frame));
                break;
            case ws::EventKind::pong:
                break;
            case ws::EventKind::close:
                send_close(session, event.close_code);
                return Read::end;
            case ws::EventKind::error:
                send_close(session, event.close_code);
                return Read::end;
        }
    }
    return Read::go_on;
}

// Waits up to the read time-out for bytes from the phone or a message from
// the game, whichever comes first, and reads what the phone sent.
Read read_once(Session &session) {
    pollfd waits[2] = {{session.socket.fd(), POLLIN, 0}, {session.outbox->wake_fd(), POLLIN, 0}};
    int ready = poll(waits, 2, kConnectionReadTimeoutMs);
    if (ready <= 0 || (waits[0].revents == 0)) return Read::go_on;
    IoResult got = receive_now(session.socket, session.buffer.data(), session.buffer.size());
    if (got.status == IoStatus::would_block) return Read::go_on;
    if (got.status != IoStatus::done) return Read::end;
    session.unread = std::span<const uint8_t>(session.buffer.data(), got.length);
    return handle_bytes(session);
}

// One pass for the phone's side: a held message first, then the bytes read
// before it, and only then the socket.
Read serve_phone(Session &session) {
    if (session.held_message && !deliver_held_message(session)) {
        wait_for_room(session);
        return Read::go_on;
    }
    if (!session.unread.empty()) return handle_bytes(session);
    return read_once(session);
}

void register_session(Session &session) {
    {
        std::lock_guard<std::mutex> lock(session.state.connections.lock);
        session.state.connections.sessions[session.id] = session.outbox;
    }
    set_session_live(session.state, session.id, true);
}

void end_session(Session &session) {
    {
        std::lock_guard<std::mutex> lock(session.state.connections.lock);
        session.state.connections.sessions.erase(session.id);
    }
    set_session_live(session.state, session.id, false);
    for (OutgoingMessage &message : session.outbox->close_and_drain()) {
        session.state.budget.release(message.data.size());
    }
    push_event(session.state, HostEventKind::session_ended, session.id);
    release_resume_credential(session.state, session.id);
}

// A handshake that went through: the connection id and the session's
// outgoing queue, made before the upgrade was accepted.
struct AcceptedSession {
    uint32_t id;
    std::shared_ptr<SessionOutbox> outbox;
};

void run_session(Socket &socket, AcceptedSession accepted, Endpoint peer, RoomServerState &state) {
    // Every message goes out whole in one write and at once: none waits for
    // the phone to acknowledge the one before it.
    set_no_delay(socket);
    const uint32_t id = accepted.id;
    Session session{socket, state, id, std::move(accepted.outbox)};
    register_session(session);
    std::string address = format_ipv4(peer.address) + ":" + std::to_string(peer.port);
    push_event(state, HostEventKind::session_started, id, std::vector<uint8_t>(address.begin(), address.end()));

    while (true) {
        if (state.stopping()) {
            send_close(session, kRoomStoppedCloseCode);
            break;
        }
        drain_outbox(session);
        if (serve_phone(session) == Read::end) break;
    }
    end_session(session);
}

// The 101 answer that accepts the upgrade; nothing for a key that is not
// one.
std::optional<std::string> upgrade_answer(const UpgradeRequest &request) {
    ws::AcceptKey accept{};
    if (!ws::compute_accept_key(*request.header("Sec-WebSocket-Key"), accept)) return std::nullopt;
    return switching_protocols_answer(std::string(accept.data(), accept.size()));
}

// Writes the 101 answer that accepts the upgrade; false when it could not.
bool accept_upgrade(const Socket &socket, const UpgradeRequest &request, RoomServerState &state) {
    std::optional<std::string> answer = upgrade_answer(request);
    return answer && write_text(socket, *answer, state.stop_flag);
}

// Accepts the handshake and closes the connection at once as room full.
std::optional<std::string> room_full_answer(const UpgradeRequest &request) {
    std::optional<std::string> upgrade = upgrade_answer(request);
    if (!upgrade) return std::nullopt;
    std::array<uint8_t, 2 + ws::kMaxControlPayload> frame{};
    auto reason = std::span(reinterpret_cast<const uint8_t *>(kRoomFullReason.data()), kRoomFullReason.size());
    size_t size = ws::encode_close(ws::Role::server, kRoomFullCloseCode, reason, kNoMask, frame);
    return *upgrade + std::string(reinterpret_cast<const char *>(frame.data()), size);
}

// A handshake the room answers without a session: the answer is finished
// for its peer, and the game told once it is written.
void answer_without_session(Socket &socket, const Endpoint &peer, RoomServerState &state, uint32_t connection_number,
                            std::string answer) {
    const std::chrono::milliseconds limit = answer_time_limit(answer.size());
    finish_answer(state, FinishingAnswer(std::move(socket), peer, std::move(answer), {}, limit,
                                         AnswerEvent{HostEventKind::no_session, connection_number, {}}));
}

struct Handshake {
    std::optional<AcceptedSession> session;  // the accepted session
    bool answered = false;                   // refused with an answer, which tells the game
};

// Answers the head. A failed handshake releases a claimed credential. A
// session the process has no descriptor for (its outgoing queue's wake
// signal) is refused before its upgrade is accepted, with no answer: the
// phone tries again, as after a dropped connection.
Handshake handshake(Socket &socket, const Endpoint &peer, RoomServerState &state, uint32_t connection_number,
                    const std::vector<uint8_t> &head) {
    UpgradeRequest request = parse_upgrade_request(head.data(), head.size());
    // Bytes sent beyond the head before our answer break the handshake rules.
    if (!meets_websocket_rules(request) || has_unread_bytes(socket)) return {};

    SessionCheckResult check = check_session_request(request, state);
    if (check.outcome == SessionCheck::room_full) {
        std::optional<std::string> answer = room_full_answer(request);
        if (!answer) return {};
        answer_without_session(socket, peer, state, connection_number, std::move(*answer));
        return {std::nullopt, true};
    }
    if (check.outcome != SessionCheck::accepted) {
        answer_without_session(socket, peer, state, connection_number, rejection_answer(check.outcome));
        return {std::nullopt, true};
    }
    auto outbox = std::make_shared<SessionOutbox>();
    if (!outbox->ready() || !accept_upgrade(socket, request, state)) {
        release_resume_credential(state, check.connection_id);
        return {};
    }
    return {AcceptedSession{check.connection_id, std::move(outbox)}, false};
}

}  // namespace

void run_websocket_connection(Socket socket, Endpoint peer, const std::shared_ptr<RoomServerState> &state,
                              uint32_t connection_number, const std::vector<uint8_t> &head, RequestSlot &slot) {
    Handshake outcome = handshake(socket, peer, *state, connection_number, head);
    if (outcome.session) {
        slot.release();
        run_session(socket, std::move(*outcome.session), peer, *state);
        socket.close();
        return;
    }
    if (outcome.answered) return;
    socket.close();
    push_event(*state, HostEventKind::no_session, connection_number);
}

}  // namespace talvex::net
