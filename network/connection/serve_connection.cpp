#include "connection/serve_connection.h"

#include <chrono>
#include <thread>
#include <vector>

#include "connection/closing.h"
#include "connection/http_request.h"
#include "connection/http_response.h"
#include "connection/request_slot.h"
#include "connection/websocket_session.h"
#include "room_server.h"

namespace talvex::net {

namespace {

using Clock = std::chrono::steady_clock;

// While part of a head is in the socket a peek returns at once; this pause
// keeps the wait for the rest from spinning.
constexpr auto kIncompleteHeadPause = std::chrono::milliseconds(1);

enum class HeadWait { complete, too_long, overdue, ended };

// Waits, without consuming anything, until a whole request head is in the
// socket; `head_length` gets its length.
HeadWait wait_for_head(const Socket &socket, RoomServerState &state, std::vector<uint8_t> &buffer,
                       size_t &head_length) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRequestHeadDeadlineMs);
    while (true) {
        if (state.stopping()) return HeadWait::ended;
        if (Clock::now() >= deadline) return HeadWait::overdue;
        ReadResult peeked = peek_bytes(socket, buffer.data(), buffer.size());
        if (peeked.status == ReadStatus::timed_out) continue;
        if (peeked.status != ReadStatus::data) return HeadWait::ended;
        if (peeked.length >= 4) {
            if (std::optional<size_t> end = find_head_end(buffer.data(), peeked.length)) {
                head_length = *end;
                return HeadWait::complete;
            }
            if (peeked.length == buffer.size()) return HeadWait::too_long;
        }
        std::this_thread::sleep_for(kIncompleteHeadPause);
    }
}

// Writes the file or the not-found answer and posts its event, also when the
// answer could not be written whole. Returns whether it was.
bool answer_request(const Socket &socket, RoomServerState &state, uint32_t connection_number, const RequestHead &head) {
    const BundleEntry *entry = head.method == "GET" ? resolve_target(head.target, state.path_map) : nullptr;
    if (entry == nullptr) {
        bool written = write_not_found(socket, state.stop_flag);
        push_event(state, HostEventKind::no_session, connection_number);
        return written;
    }
    bool written =
        write_http_response(socket, 200, entry->content_type, entry->data.data(), entry->data.size(), state.stop_flag);
    push_event(state, HostEventKind::file_served, connection_number,
               std::vector<uint8_t>(head.target.begin(), head.target.end()));
    return written;
}

void serve_request(Socket &socket, const Endpoint &peer, const std::shared_ptr<RoomServerState> &state,
                   uint32_t connection_number, RequestSlot &slot) {
    set_receive_timeout(socket, kConnectionReadTimeoutMs);
    set_send_timeout(socket, kConnectionReadTimeoutMs);
    std::vector<uint8_t> buffer(kMaxRequestHead);
    size_t head_length = 0;
    switch (wait_for_head(socket, *state, buffer, head_length)) {
        case HeadWait::complete:
            break;
        case HeadWait::too_long:
        case HeadWait::overdue:
            push_event(*state, HostEventKind::no_session, connection_number);
            return;
        case HeadWait::ended:
            return;
    }

    RequestHead head = parse_request_head(buffer.data(), head_length);
    bool upgrade = head.target == "/session" && asks_for_websocket_upgrade(head.text);
    if (!upgrade && !read_exact(socket, buffer.data(), head_length)) return;
    if (upgrade && head.method == "GET") {
        run_websocket_connection(std::move(socket), peer, state, connection_number, head_length, slot);
        return;
    }
    bool written = answer_request(socket, *state, connection_number, head);
    close_after_answer(socket, written, state->stop_flag);
}

}  // namespace

void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state,
                      uint32_t connection_number) {
    RequestSlot slot(*state);
    serve_request(socket, peer, state, connection_number, slot);
    socket.close();
    slot.release();
}

}  // namespace talvex::net
