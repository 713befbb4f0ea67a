// PLACEHOLDER: running a loaded replay is not built yet. The start refuses
// with a receipt that says so, and the per-tick steps serve no call. Listed
// in PLACEHOLDERS.md.
#include "runtime/replay/replay_report.h"
#include "runtime/replay/replay_session.h"

int32_t replay_start(ReplaySession *session, const ReplaySnapshotAbi *snapshot) {
    if (session == nullptr || snapshot == nullptr || session->document == nullptr) return REPLAY_UNSERVED;
    return replay_fail(session, REPLAY_UNSERVED, "replay_unsupported", "this build loads replays but cannot run them");
}

int32_t replay_input_for_tick(ReplaySession *session, uint64_t, int32_t *host_i32, size_t, float *host_f32, size_t) {
    if (session == nullptr || host_i32 == nullptr || host_f32 == nullptr) return REPLAY_UNSERVED;
    return REPLAY_UNSERVED;
}

int32_t replay_verify_tick(ReplaySession *session, uint64_t) {
    if (session == nullptr || session->document == nullptr) return REPLAY_UNSERVED;
    return REPLAY_UNSERVED;
}
