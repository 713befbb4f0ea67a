// The listener thread of a room server: its body, its name and its connection
// threads' names, and the routing of one outgoing message.
#ifndef TALVEX_NETWORK_LISTENER_H
#define TALVEX_NETWORK_LISTENER_H

#include <memory>

#include "host_events.h"
#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

// An idle pass waits this long for a connection or a command.
inline constexpr int kListenerIdleWaitMs = 2;
inline constexpr char kListenerThreadName[] = "talvex-network-listener";
inline constexpr char kConnectionThreadPrefix[] = "talvex-network-connection-";

// The body of the listener thread: accepts connections (one thread each) and
// routes the caller's outgoing messages to their sessions until the room
// server stops. Before it returns it waits for every connection thread.
void run_listener(std::shared_ptr<CommandQueue> commands, Socket listening, std::shared_ptr<RoomServerState> state);

// Hands one outgoing message to the session of its connection id.
void route_message(RoomServerState &state, OutgoingMessage message);

}  // namespace talvex::net

#endif
