// The pregame card: the operations the guest's entries call, for now
// placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void pregame_draw(void);
// Clears the pregame card's state.
void pregame_reset(void);

}  // namespace shell
