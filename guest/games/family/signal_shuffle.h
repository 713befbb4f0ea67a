// Signal shuffle, shared-table game 26: the operations the shared-table frame
// calls, in the game's own argument order.
#pragma once

#include <cstdint>

namespace family_games {

// 1 started, 0 refused.
int32_t signal_shuffle_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch,
                             int32_t accessibility);
// The seat's action with its next gameplay ordinal: a result code.
int32_t signal_shuffle_submit(int32_t epoch, int32_t round, int32_t seat, int32_t signal, int32_t ordinal);
// The viewer's view words: the word count, 0 when the viewer is refused.
int32_t signal_shuffle_build_snapshot(int32_t viewer_seat);
void signal_shuffle_reset(void);

}  // namespace family_games
