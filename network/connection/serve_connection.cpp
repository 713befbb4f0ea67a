// The body of a connection thread and the room's answer to a file request
// (serve_connection.h).
#include "connection/serve_connection.h"

#include <vector>

#include "connection/finishing_answer.h"
#include "connection/http_request.h"
#include "connection/http_response.h"
#include "connection/request_slot.h"
#include "connection/websocket_session.h"
#include "room_server.h"

namespace talvex::net {

namespace {

// Sorts requests into session upgrades and file requests, and serves each on its path.
// needs_connection_thread makes the choice from the head alone, and serve_connection parses the
// head again on its thread to pick the branch. answer_file_request only builds an answer;
// finish_answer starts the sending. A "/session" request that is not a GET upgrade is treated as a
// file request.
bool is_session_upgrade(const RequestHead &head) {
    return head.target == "/session" && head.method == "GET" && asks_for_websocket_upgrade(head.text);
}

}  // namespace

bool needs_connection_thread(const std::vector<uint8_t> &head) {
    RequestHead parsed = parse_request_head(head.data(), head.size());
    // A query can make resolve_target hash the whole file, so any "?" calls for a thread, even in
    // "/session?x", which is no upgrade because the target must match exactly.
    return is_session_upgrade(parsed) || parsed.target.find('?') != std::string::npos;
}

FinishingAnswer answer_file_request(Socket socket, const Endpoint &peer, RoomServerState &state,
                                    uint32_t connection_number, const std::vector<uint8_t> &head_bytes) {
    RequestHead head = parse_request_head(head_bytes.data(), head_bytes.size());
    // Another method than GET skips the lookup and ends as not found, like an unknown path.
    const BundleEntry *entry = head.method == "GET" ? resolve_target(head.target, state.path_map) : nullptr;
    if (entry == nullptr) {
        return not_found_answer(std::move(socket), peer, {HostEventKind::no_session, connection_number, {}});
    }
    // The target is copied, query included, because the parsed head dies with this call while the
    // event lives on in the answer.
    AnswerEvent served{HostEventKind::file_served, connection_number,
                       std::vector<uint8_t>(head.target.begin(), head.target.end())};
    return http_answer(std::move(socket), peer, 200, entry->content_type, entry->data, std::move(served));
}

void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state, uint32_t connection_number,
                      std::vector<uint8_t> head, std::shared_ptr<std::atomic<SlotState>> slot_state) {
    // Declared before any work, so its destructor leaves the slot to the listener even if a step
    // below throws.
    RequestSlot slot(*state, std::move(slot_state));
    set_receive_timeout(socket, kConnectionReadTimeoutMs);
    set_send_timeout(socket, kConnectionReadTimeoutMs);
    if (is_session_upgrade(parse_request_head(head.data(), head.size()))) {
        run_websocket_connection(std::move(socket), peer, state, connection_number, head, slot);
    } else {
        finish_answer(*state, answer_file_request(std::move(socket), peer, *state, connection_number, head));
    }
    socket.close();
    // Does nothing when the session has already released the slot, since release() clears the
    // slot's state pointer.
    slot.leave();
}

}  // namespace talvex::net
