// The guest's registration entry, generated with the state (guest/snapshot)
// and called from the guest's entries beside it.
#pragma once

#include <cstdint>

// Binds every guest global to its state key and registers every string
// literal in the runtime's key store (generated from the state manifest and
// the literal list). The result is not used.
int32_t aot_register_guest_state(void);
