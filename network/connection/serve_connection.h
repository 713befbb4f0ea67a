#ifndef TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H
#define TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H

#include <cstdint>
#include <memory>

#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

inline constexpr int kConnectionReadTimeoutMs = 50;
// A connection that has not sent a whole request head by then is closed, so
// a request begun and never finished cannot hold its slot for long. A
// connection that sends nothing at all waits as long in the listener,
// without a slot (waiting_connections.h).
inline constexpr int kRequestHeadDeadlineMs = 10000;

// The body of a connection thread: reads one request head and serves one
// file, answers "not found", or runs a WebSocket session. Always gives back the
// request slot the listener counted for it (a session gives it back
// earlier) and closes the socket before it returns.
void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state, uint32_t connection_number);

}  // namespace talvex::net

#endif
