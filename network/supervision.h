// Handing the join link to a supervising process instead of showing it.
//
// A supervisor that starts the game lets it inherit the write end of a
// pipe and names its descriptor in TALVEX_NETWORK_SUPERVISION_HANDLE. The
// first publication writes one message to that pipe:
//
//   "TALVEX-SUPERVISION/1\n"   21 bytes
//   n                          u32, big-endian, 1 to 512
//   the join link              n bytes, no NUL
//
// then closes the pipe and removes the variable, so every later
// publication in the process finds nothing to do.
//
// These functions read and change the process environment: call them from
// one thread (the game's main thread), not alongside setenv/getenv
// elsewhere.
#ifndef TALVEX_NET_SUPERVISION_H
#define TALVEX_NET_SUPERVISION_H

#include <cstdint>
#include <string_view>

namespace talvex::net {

inline constexpr const char *kSupervisionVariable = "TALVEX_NETWORK_SUPERVISION_HANDLE";

// Whether a supervisor asked for the join link at all. Looked at before
// anything else, so that a caller without a room can still answer 0.
bool supervision_variable_present();

// Publishes the join link. Results:
//    0  the variable is not set; nothing happens
//    1  the message was written
//   -2  the variable is not a positive decimal number ("+" allowed; the
//       variable stays and no descriptor is touched), or the join link is
//       empty or longer than 512 bytes
//   -3  the descriptor is not a pipe open for writing, cannot be made
//       non-inheritable, or the write failed (a reader that has gone away
//       gives -3, never SIGPIPE)
// Once the descriptor has been looked at, the variable is removed whatever
// the result. The descriptor is closed only when it proved to be a pipe
// open for writing; anything else may be one of this process's own files
// or sockets and is left alone.
int32_t publish_to_supervision(std::string_view join_link);

}  // namespace talvex::net

#endif
