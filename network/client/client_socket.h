// The socket calls the native client needs beyond the room server's seam
// (platform/socket.h): a non-blocking connect watched step by step, and
// waits for a socket to become readable or writable.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_SOCKET_H
#define TALVEX_NETWORK_CLIENT_CLIENT_SOCKET_H

#include <cstddef>
#include <cstdint>

#include "platform/socket.h"

namespace talvex::net {

enum class ConnectProgress { done, pending, failed };

struct ConnectStart {
    Socket socket;
    ConnectProgress progress = ConnectProgress::failed;
};

// Makes a non-blocking TCP socket and starts connecting it to `server`.
ConnectStart start_connect(Endpoint server);

// Waits up to `wait_ms` for a pending connect to make progress, then says
// whether it failed, is done (the socket has a peer) or still pending.
ConnectProgress check_connect(const Socket &socket, int wait_ms);

// Waits up to `wait_ms` until the socket can be read (or written). True when
// it can, also when the wait ended on an error or hang-up the next call
// will report.
bool wait_readable(const Socket &socket, int wait_ms);
bool wait_writable(const Socket &socket, int wait_ms);

}  // namespace talvex::net

#endif
