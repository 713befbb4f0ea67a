// The recorded state hashes as the load checks them: one checkpoint on every
// multiple of 256 ticks up to `total_ticks`, and the final state at
// `total_ticks`. Returns 1, or 0 after recording the first failure.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"

// Checkpoint k is at tick 256 * k + 256.
inline constexpr uint64_t kReplayCheckpointInterval = 256;

int32_t replay_check_checkpoints(ReplaySession *session, const cJSON *checkpoints, const cJSON *final_state);
