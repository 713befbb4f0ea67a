// PLACEHOLDER: stands in for the recovery flow until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/recovery_flow.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void recovery_flow_draw_actions(void) {
    placeholder_record("recovery_flow_draw_actions");
}

}  // namespace shell
