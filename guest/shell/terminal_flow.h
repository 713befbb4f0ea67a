// The end-of-game flow: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// 1 while the end-of-game flow is open.
int32_t terminal_flow_is_open(void);
// Clears the end-of-game flow record.
void terminal_flow_reset(void);

}  // namespace shell
