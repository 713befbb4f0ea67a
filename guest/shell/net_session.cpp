// The network session's reset (a placeholder until the session is built)
// and the room server's status and port, which only forward to the runtime.
#include "guest/shell/net_session.h"

#include "guest/placeholders/call_record.h"
#include "runtime/net_bridge.h"

namespace shell {

// PLACEHOLDER
void net_reset_session(void) {
    placeholder_record("net_reset_session");
}

int32_t net_host_status(void) {
    return guest_net_host_status();
}

int32_t net_host_port(void) {
    return guest_net_host_port();
}

// PLACEHOLDER
void net_poll_event(void) {
    placeholder_record("net_poll_event");
}

// PLACEHOLDER
void net_broadcast_reset(void) {
    placeholder_record("net_broadcast_reset");
}

// PLACEHOLDER
void net_broadcast_snapshots(void) {
    placeholder_record("net_broadcast_snapshots");
}

}  // namespace shell
