// Pantry patterns, shared-table game 24: the operations the shared-table frame
// calls, in the game's own argument order.
#pragma once

#include <cstdint>

namespace family_games {

// 1 started, 0 refused.
int32_t pantry_patterns_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t cooperative);
// The seat's action with its next gameplay ordinal: a result code.
int32_t pantry_patterns_submit(int32_t seat, int32_t sequence, int32_t choice, int32_t repair);
// The viewer's view words: the word count, 0 when the viewer is refused.
int32_t pantry_patterns_build_snapshot(int32_t viewer_seat, int32_t revision);
void pantry_patterns_reset(void);

}  // namespace family_games
