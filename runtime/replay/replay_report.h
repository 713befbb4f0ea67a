// The one reporter through which every replay failure is recorded.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"

// Records a failure in the session's receipt and returns `status`: the
// status, `verified` and `completed` cleared, the code word (at most 31
// characters) and the formatted diagnostic (at most 512, cut silently).
// `tick` and `interval_start` stay. Allocates nothing. With no session it
// records nothing and still returns `status`.
int32_t replay_fail(ReplaySession *session, int32_t status, const char *code, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
