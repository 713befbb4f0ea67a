// The worker thread of a native client ("talvex-network-client"). It alone
// touches the network: it connects to the room, runs the session, notices a
// lost session and reconnects with a growing back-off delay, and obeys the
// commands of the client's handle. It reports only through the shared
// client state.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_WORKER_H
#define TALVEX_NETWORK_CLIENT_CLIENT_WORKER_H

#include <chrono>
#include <memory>

#include "client/client_attempt.h"
#include "client/client_state.h"
#include "client/command_channel.h"

namespace talvex::net {

inline constexpr char kClientWorkerName[] = "talvex-network-client";
inline constexpr size_t kClientWorkerStackBytes = 2u * 1024 * 1024;
inline constexpr std::chrono::milliseconds kFirstBackoff{100};
inline constexpr std::chrono::milliseconds kLongestBackoff{2000};

// The delay after `delay`: doubled, at most kLongestBackoff.
std::chrono::milliseconds next_backoff(std::chrono::milliseconds delay);

// The thread body. Returns after a shutdown command, or when the handle's
// end of the channel is gone.
void run_client_worker(ClientIdentity identity, std::shared_ptr<SharedClientState> state,
                       std::shared_ptr<CommandChannel> channel);

}  // namespace talvex::net

#endif
