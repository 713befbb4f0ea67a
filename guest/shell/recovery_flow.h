// The recovery flow: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void recovery_flow_draw_actions(void);

}  // namespace shell
