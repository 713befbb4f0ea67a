#include "connection/websocket_session.h"

#include "room_server.h"

namespace talvex::net {

// PLACEHOLDER (listed in PLACEHOLDERS.md): sessions are not served yet; every
// upgrade is treated as a failed handshake.
void run_websocket_connection(Socket socket, Endpoint, const std::shared_ptr<RoomServerState> &state,
                              uint32_t connection_number) {
    push_event(*state, HostEventKind::no_session, connection_number);
    socket.close();
}

}  // namespace talvex::net
