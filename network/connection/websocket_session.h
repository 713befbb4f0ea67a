#ifndef TALVEX_NETWORK_CONNECTION_WEBSOCKET_SESSION_H
#define TALVEX_NETWORK_CONNECTION_WEBSOCKET_SESSION_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

// Runs the WebSocket handshake and, when it is accepted, the whole session on
// the calling connection thread. The request head (`head_length` bytes) is
// still unread in the socket. Closes the socket before it returns.
void run_websocket_connection(Socket socket, Endpoint peer, const std::shared_ptr<RoomServerState> &state,
                              uint32_t connection_number, size_t head_length);

}  // namespace talvex::net

#endif
