// Entry of the game program. For now it only fills the key store the way
// start-up does (reset, the guest's registration entry, the host buffers)
// and empties it again; the runtime's frame loop takes over from here.
#include <cstdio>

#include "guest/core/registration.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

int main() {
    aot_reset();
    aot_register_guest_state();
    if (!aot_bindings_complete()) {
        fputs("Talvex mobile runtime could not bind all guest globals\n", stderr);
        aot_reset();
        return 1;
    }
    int status = runtime_bind_host_buffers() ? 0 : 1;
    aot_reset();
    return status;
}
