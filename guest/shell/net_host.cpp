// The shell's network calls: the runtime's by default, a test's fake room
// when one is set (net_host.h).
#include "guest/shell/net_host.h"

#include "runtime/net_bridge.h"

namespace shell {

namespace {

constexpr NetHostCalls kRuntimeCalls = {guest_net_host_poll, guest_net_host_send, guest_net_host_status,
                                        guest_net_host_port, guest_net_host_address, guest_net_random_seed,
                                        guest_net_host_forget_resume};

const NetHostCalls *g_calls = &kRuntimeCalls;

}  // namespace

void net_host_use(const NetHostCalls *calls) {
    g_calls = calls != nullptr ? calls : &kRuntimeCalls;
}

const NetHostCalls &net_host(void) {
    return *g_calls;
}

}  // namespace shell
