#include "connection/serve_connection.h"

#include <vector>

#include "connection/closing.h"
#include "connection/http_request.h"
#include "connection/http_response.h"
#include "connection/request_slot.h"
#include "connection/websocket_session.h"
#include "room_server.h"

namespace talvex::net {

namespace {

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
                   uint32_t connection_number, const std::vector<uint8_t> &head_bytes, RequestSlot &slot) {
    set_receive_timeout(socket, kConnectionReadTimeoutMs);
    set_send_timeout(socket, kConnectionReadTimeoutMs);
    RequestHead head = parse_request_head(head_bytes.data(), head_bytes.size());
    bool upgrade = head.target == "/session" && asks_for_websocket_upgrade(head.text);
    if (upgrade && head.method == "GET") {
        run_websocket_connection(std::move(socket), peer, state, connection_number, head_bytes, slot);
        return;
    }
    bool written = answer_request(socket, *state, connection_number, head);
    close_after_answer(socket, written, state->stop_flag);
}

}  // namespace

void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state, uint32_t connection_number,
                      std::vector<uint8_t> head) {
    RequestSlot slot(*state);
    serve_request(socket, peer, state, connection_number, head, slot);
    socket.close();
    slot.release();
}

}  // namespace talvex::net
