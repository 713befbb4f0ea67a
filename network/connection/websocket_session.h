// The WebSocket handshake and session a connection thread runs for an upgrade
// on /session.
#ifndef TALVEX_NETWORK_CONNECTION_WEBSOCKET_SESSION_H
#define TALVEX_NETWORK_CONNECTION_WEBSOCKET_SESSION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;
class RequestSlot;

// Runs the WebSocket handshake and, when it is accepted, the whole session on
// the calling connection thread, from the request head the listener has
// read out of the socket. The thread's request slot is given back as
// soon as the session is accepted. Closes the socket before it returns.
void run_websocket_connection(Socket socket, Endpoint peer, const std::shared_ptr<RoomServerState> &state,
                              uint32_t connection_number, const std::vector<uint8_t> &head, RequestSlot &slot);

}  // namespace talvex::net

#endif
