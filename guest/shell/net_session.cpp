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

}  // namespace shell
