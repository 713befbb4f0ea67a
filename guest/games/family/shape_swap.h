// Shape swap, shared-table game 30: the operations the shared-table frame
// calls, in the game's own argument order.
#pragma once

#include <cstdint>

namespace family_games {

// 1 started, 0 refused.
int32_t shape_swap_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The seat's action with its next gameplay ordinal: a result code.
int32_t shape_swap_submit(int32_t seat, int32_t ordinal, int32_t action, int32_t slot);
// The viewer's view words: the word count, 0 when the viewer is refused.
int32_t shape_swap_build_snapshot(int32_t viewer_seat);
void shape_swap_reset(void);

}  // namespace family_games
