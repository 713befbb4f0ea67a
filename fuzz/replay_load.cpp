// Bytes as a portable replay, loaded against this program's identity kind
// (fixed build texts) and its packaged state descriptor, then released.
#include <cstddef>
#include <cstdint>

#include "fuzz/replay_fuzz_identity.h"
#include "guest/snapshot/state_snapshot.h"
#include "runtime/replay/replay_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const PackagedIdentity identity = replay_fuzz_identity();
    static ReplaySession session;
    replay_init(&session);
    replay_load(&session, data, size, &identity, &packaged_state_descriptor);
    replay_destroy(&session);
    return 0;
}
