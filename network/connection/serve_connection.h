#ifndef TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H
#define TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

inline constexpr int kConnectionReadTimeoutMs = 50;

// The body of a connection thread, started once the listener has read the
// connection's whole request head (`head`, taken out of the socket): serves
// one file, answers "not found", or runs a WebSocket session. Always gives
// back the request slot the listener counted for it (a session gives it back
// earlier) and closes the socket before it returns.
void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state, uint32_t connection_number,
                      std::vector<uint8_t> head);

}  // namespace talvex::net

#endif
