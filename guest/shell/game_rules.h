// The rules version a room game starts with: the operation the guest core
// calls, for now a placeholder (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

// 1 for game ids 0..9, 2 for 10, else 0.
int32_t game_default_rules_version(int32_t game_id);

}  // namespace shell
