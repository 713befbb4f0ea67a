// Bytes as a portable replay, loaded against this program's identity kind
// (fixed build texts) and its packaged state descriptor. A document that
// loads is started (its initial state read and restored into the guest
// state) and its first ticks are fed and verified, so that the initial-state
// values, the segments and the checkpoints are all read as the run reads
// them; then it is released.
#include <cstddef>
#include <cstdint>

#include "fuzz/replay_fuzz_identity.h"
#include "guest/snapshot/state_snapshot.h"
#include "runtime/replay/replay_session.h"

namespace {

// Enough ticks to cross several segments; a hash is due only when the
// document is this short.
constexpr uint64_t kTicksRun = 64;

void run_first_ticks(ReplaySession *session) {
    static int32_t host_i32[768];
    static float host_f32[64];
    for (uint64_t tick = 1; tick <= kTicksRun; tick++) {
        if (replay_input_for_tick(session, tick, host_i32, 768, host_f32, 64) != 0) return;
        if (replay_verify_tick(session, tick) != 0) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const PackagedIdentity identity = replay_fuzz_identity();
    static const ReplaySnapshotAbi snapshot = {nullptr, snapshot_size_thunk, snapshot_write_thunk,
                                               snapshot_restore_thunk};
    static ReplaySession session;
    replay_init(&session);
    if (replay_load(&session, data, size, &identity, &packaged_state_descriptor) == 0 &&
        replay_start(&session, &snapshot) == 0) {
        run_first_ticks(&session);
    }
    replay_destroy(&session);
    return 0;
}
