// The kit's table of calls into the floors above it (kit_hooks.h).
#include "guest/core/kit_hooks.h"

namespace {

// No seat is waited for, nor reconnecting.
int32_t no_seat_waited_for(int32_t) {
    return 0;
}

void no_game_art(void) {}

constexpr KitHooks kDefaults = {no_seat_waited_for, no_seat_waited_for, no_game_art};

const KitHooks *g_hooks = &kDefaults;

}  // namespace

void kit_hooks_use(const KitHooks *hooks) {
    g_hooks = hooks != nullptr ? hooks : &kDefaults;
}

const KitHooks &kit_hooks(void) {
    return *g_hooks;
}
