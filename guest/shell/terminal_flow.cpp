// PLACEHOLDER: stands in for the end-of-game flow until the real code lands.
// Each function records its call and arguments and returns the answer a test
// set for it, else 0.
#include "guest/shell/terminal_flow.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t terminal_flow_is_open(void) {
    return placeholder_record("terminal_flow_is_open");
}

// PLACEHOLDER
void terminal_flow_reset(void) {
    placeholder_record("terminal_flow_reset");
}

// PLACEHOLDER
int32_t terminal_flow_phase(void) {
    return placeholder_record("terminal_flow_phase");
}

// PLACEHOLDER
int32_t terminal_flow_request_return(void) {
    return placeholder_record("terminal_flow_request_return");
}

// PLACEHOLDER
int32_t terminal_flow_confirm_return(void) {
    return placeholder_record("terminal_flow_confirm_return");
}

// PLACEHOLDER
int32_t terminal_flow_cancel_return(void) {
    return placeholder_record("terminal_flow_cancel_return");
}

}  // namespace shell
