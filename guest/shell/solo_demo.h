// The quick demo: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void solo_demo_stop(void);

}  // namespace shell
