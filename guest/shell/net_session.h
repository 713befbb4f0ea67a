// The network session: what the guest core calls of it.
#pragma once

#include <cstdint>

namespace shell {

// Forgets the network session's connections and broadcast bookkeeping.
void net_reset_session(void);

// The room server's status and bound port as the runtime reports them: the
// library's host status (1 running), or 0 and port 0 without a server.
int32_t net_host_status(void);
int32_t net_host_port(void);

// Polls and handles at most one room-server event.
void net_poll_event(void);
// Every seat gets its snapshot again.
void net_broadcast_reset(void);
// Sends snapshot updates to the seats behind.
void net_broadcast_snapshots(void);
}  // namespace shell
