// Naval grid: the operations the guest's entries call, for now placeholders
// (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace board_games {

void naval_present_reset(void);
void naval_scene_load_view(int32_t viewer, int32_t results);
void naval_render(int32_t font);

}  // namespace board_games
