// The end-of-game flow: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// 1 while the end-of-game flow is open.
int32_t terminal_flow_is_open(void);
// Clears the end-of-game flow record.
void terminal_flow_reset(void);

// The end-of-game flow's phase.
int32_t terminal_flow_phase(void);
// 1 when the flow took a request to return to the catalog.
int32_t terminal_flow_request_return(void);
// 1 when the flow confirmed the requested return.
int32_t terminal_flow_confirm_return(void);
// 1 when the flow dropped the requested return.
int32_t terminal_flow_cancel_return(void);
}  // namespace shell
