// Foxy fences, shared-table game 28: the operations the shared-table frame
// calls, in the game's own argument order.
#pragma once

#include <cstdint>

namespace family_games {

// 1 started, 0 refused.
int32_t foxy_fences_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch);
// The seat's action with its next gameplay ordinal: a result code.
int32_t foxy_fences_submit(int32_t turn, int32_t seat, int32_t route_edge, int32_t fence_edge, int32_t ordinal);
// The viewer's view words: the word count, 0 when the viewer is refused.
int32_t foxy_fences_build_snapshot(int32_t viewer_seat);
void foxy_fences_reset(void);

}  // namespace family_games
