// The recovery flow: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void recovery_flow_draw_actions(void);

// Opens the recovery flow for a failure.
void recovery_flow_open(int32_t failure_code, int32_t retry_limit);
// Resolves a pending retry generation.
void recovery_flow_resolve(int32_t generation, int32_t success, int32_t failure_code);
// Clears the pending recovery after a successful start.
void main_recovery_clear(void);
}  // namespace shell
