// The exported state snapshot functions: argument checks around the
// generated image walkers, and the context-taking entries of the replay run.
#include "guest/snapshot/state_snapshot.h"

#include <cstring>

int32_t talvex_replay_state_snapshot_size(void) {
    return kStateSnapshotBytes;
}

int32_t talvex_replay_state_snapshot_write(uint8_t *buf, int32_t len) {
    if (buf == nullptr) return -kStateSnapshotBytes;
    if (len < kStateSnapshotBytes) return -kStateSnapshotBytes;
    snapshot_write_image(buf);
    return kStateSnapshotBytes;
}

int32_t talvex_replay_state_snapshot_restore(const uint8_t *buf, int32_t len) {
    // Only an image of exactly the size is taken: a longer buffer is refused
    // too. Both checks come before the first write, so a refusal changes nothing.
    if (len != kStateSnapshotBytes) return -kStateSnapshotBytes;
    if (buf == nullptr) return -kStateSnapshotBytes;
    snapshot_restore_image(buf);
    return kStateSnapshotBytes;
}

int32_t snapshot_size_thunk(void * /*context*/) {
    return talvex_replay_state_snapshot_size();
}

int32_t snapshot_write_thunk(void * /*context*/, uint8_t *buf, int32_t len) {
    return talvex_replay_state_snapshot_write(buf, len);
}

int32_t snapshot_restore_thunk(void * /*context*/, const uint8_t *buf, int32_t len) {
    return talvex_replay_state_snapshot_restore(buf, len);
}

void snapshot_copy_bytes(void *dst, const void *src, uint32_t n) {
    if (n == 0) return;
    unsigned char *d = static_cast<unsigned char *>(dst);
    const unsigned char *s = static_cast<const unsigned char *>(src);
    bool overlap = d < s + n && s < d + n;
    if (n >= 16 && !overlap) {
        memcpy(d, s, n);
        return;
    }
    for (uint32_t i = 0; i < n; i++) d[i] = s[i];
}
