// How a connection thread lets go of its socket once it has answered.
#ifndef TALVEX_NETWORK_CONNECTION_CLOSING_H
#define TALVEX_NETWORK_CONNECTION_CLOSING_H

#include <atomic>
#include <cstddef>

#include "platform/socket.h"

namespace talvex::net {

// Bounds on waiting for the peer to close after an answer.
inline constexpr int kGracefulCloseMs = 2000;
inline constexpr size_t kGracefulCloseBytes = 65536;

// Closes the socket after an answer. An answer written whole is closed
// gracefully: when bytes from the peer are still unread (a request body,
// pipelined requests, a head that was never consumed), closing at once would
// answer them with a reset, and some network stacks then throw away the
// answer they already hold. So the sending side is shut down first and what
// arrives is read and discarded until the peer closes too, for at most 2 s or
// 64 KiB (and no longer than the room runs). An answer that was not written
// whole is reset: its peer is not reading.
void close_after_answer(Socket &socket, bool answer_written, const std::atomic<bool> &stop);

}  // namespace talvex::net

#endif
