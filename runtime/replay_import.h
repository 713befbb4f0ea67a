// Finding and reading the replay file named on the command line
// (--replay PATH or --replay=PATH) or by TALVEX_REPLAY_PATH.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kReplayFileLimit = 268435456;  // 256 MiB, accepted

// 1 with the file's bytes in a malloc'd buffer (or with none when no replay
// was asked for); 0 with a message to log.
int32_t runtime_import_replay(int argc, char **argv, uint8_t **bytes, size_t *length, const char **message);
