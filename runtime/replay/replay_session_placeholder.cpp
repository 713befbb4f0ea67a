// PLACEHOLDER: the replay reader and checker are not built yet. Every
// document is refused at load, so a replay run ends at start-up with a
// receipt that says why. Listed in PLACEHOLDERS.md.
#include <cstdio>
#include <cstring>

#include "runtime/replay/replay_session.h"

// Stands in for the replay operations: a load with usable arguments is refused without reading the
// document, and the reason is left in the session's receipt. No document is ever stored, so the
// later steps return -1.
const replay_identity packaged_replay_identity = {"quilby_and_reruruv"};

namespace {

void set_receipt(replay_session *session, int32_t status, const char *code, const char *diagnostic) {
    replay_receipt &r = session->receipt;
    // Clears the whole receipt first, so the fields not set below read 0 and nothing stays from an
    // earlier outcome.
    memset(&r, 0, sizeof r);
    r.status = status;
    snprintf(r.code, sizeof r.code, "%s", code);
    snprintf(r.diagnostic, sizeof r.diagnostic, "%s", diagnostic);
}

}  // namespace

void replay_init(replay_session *session) {
    if (session != nullptr) memset(session, 0, sizeof *session);
}

int32_t replay_load(replay_session *session, const uint8_t *bytes, size_t length, const replay_identity *identity,
                    const StateDescriptor *descriptor) {
    // These refusals leave the receipt untouched. A length of 268,435,456 still passes; one byte
    // more gives -1.
    if (session == nullptr || bytes == nullptr || identity == nullptr || descriptor == nullptr || length < 1 ||
        length > 268435456u) {
        return -1;
    }
    set_receipt(session, -4, "replay_unsupported", "this build does not check replays yet");
    return -4;
}

const replay_receipt *replay_receipt_of(const replay_session *session) {
    return session == nullptr ? nullptr : &session->receipt;
}

// Zeroing is enough, since the load here writes only the receipt and takes no memory. The receipt
// is lost with it, so read it before this call.
void replay_destroy(replay_session *session) {
    replay_init(session);
}

int32_t replay_start(replay_session *session, const replay_snapshot_ops *ops) {
    // The session is tested before its document is read through it.
    if (session == nullptr || session->document == nullptr || ops == nullptr) return -1;
    return -1;
}

int32_t replay_input_for_tick(replay_session *session, uint64_t, int32_t *, int32_t, float *, int32_t) {
    if (session == nullptr || session->document == nullptr) return -1;
    return -1;
}

int32_t replay_verify_tick(replay_session *session, uint64_t) {
    if (session == nullptr || session->document == nullptr) return -1;
    return -1;
}
