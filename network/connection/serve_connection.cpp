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

// The file or the not-found answer, with the event the game is told once it
// is written (or given up).
FinishingAnswer answer_request(Socket socket, const Endpoint &peer, RoomServerState &state,
                               uint32_t connection_number, const RequestHead &head) {
    const BundleEntry *entry = head.method == "GET" ? resolve_target(head.target, state.path_map) : nullptr;
    if (entry == nullptr) {
        return not_found_answer(std::move(socket), peer, {HostEventKind::no_session, connection_number, {}});
    }
    AnswerEvent served{HostEventKind::file_served, connection_number,
                       std::vector<uint8_t>(head.target.begin(), head.target.end())};
    return http_answer(std::move(socket), peer, 200, entry->content_type, entry->data, std::move(served));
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
    // The answer's start is written here; what waits on the peer is the
    // listener's to finish.
    finish_answer(*state, answer_request(std::move(socket), peer, *state, connection_number, head));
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
