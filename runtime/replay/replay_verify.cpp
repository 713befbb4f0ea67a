// Verifying a replayed tick against the hash recorded for it: the final
// state at the last tick, the checkpoint under the cursor on a multiple of
// 256, nothing on other ticks. Only a tick with a hash due allocates and
// hashes; the checkpoint is found through the cursor, never by a search.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"
#include "runtime/replay/replay_session.h"
#include "runtime/replay/state_hash.h"

namespace {

// The hash recorded for `tick`, or null when none is due. The checkpoint
// cursor moves past a checkpoint as soon as it is taken, before any hashing.
const char *hash_due(ReplaySession *session, uint64_t tick) {
    if (tick == session->total_ticks) {
        return replay_member(replay_member(session->document, "final_state"), "state_sha256")->valuestring;
    }
    const cJSON *checkpoint = session->checkpoint_cursor;
    if (checkpoint == nullptr || static_cast<uint64_t>(replay_member(checkpoint, "tick")->valuedouble) != tick) {
        return nullptr;
    }
    session->checkpoint_cursor = checkpoint->next;
    session->checkpoint_index += 1;
    return replay_member(checkpoint, "state_sha256")->valuestring;
}

// The receipt of a tick that went on: every field cleared but the tick.
void reset_receipt(ReplaySession *session, uint64_t tick, uint8_t verified) {
    memset(&session->receipt, 0, sizeof session->receipt);
    session->receipt.tick = tick;
    session->receipt.verified = verified;
}

// The live state's hash against `expected`. 0 or 1 on a match, else the
// failure's status.
int32_t compare_live_state(ReplaySession *session, uint64_t tick, const char *expected, uint8_t *buffer) {
    char live[kSha256TextBytes];
    if (!replay_live_state_hash(session, buffer, live)) return session->receipt.status;
    if (strcmp(live, expected) != 0) {
        session->receipt.interval_start = session->verified_tick + 1;
        return replay_fail(session, REPLAY_DIVERGED, "replay_diverged",
                           "replay diverged within ticks %llu..=%llu; detected at checkpoint %llu (expected %.64s, "
                           "actual %.64s)",
                           static_cast<unsigned long long>(session->verified_tick + 1),
                           static_cast<unsigned long long>(tick), static_cast<unsigned long long>(tick), expected,
                           live);
    }
    session->verified_tick = tick;
    reset_receipt(session, tick, 1);
    if (tick == session->total_ticks) {
        session->completed = 1;
        session->receipt.status = REPLAY_COMPLETE;
        session->receipt.completed = 1;
        snprintf(session->receipt.code, sizeof session->receipt.code, "%s", "replay_complete");
    }
    return session->receipt.status;
}

}  // namespace

int32_t replay_verify_tick(ReplaySession *session, uint64_t tick) {
    if (session == nullptr || session->document == nullptr || !session->started) return REPLAY_UNSERVED;
    if (tick == 0 || tick != session->next_tick - 1) {
        return replay_fail(
            session, REPLAY_TICK_SEQUENCE, "tick_sequence", "replay verification expected tick %llu, found %llu",
            static_cast<unsigned long long>(session->next_tick - 1), static_cast<unsigned long long>(tick));
    }
    const char *expected = hash_due(session, tick);
    if (expected == nullptr) {
        reset_receipt(session, tick, 0);
        return REPLAY_OK;
    }
    uint8_t *buffer = nullptr;
    if (session->descriptor.byte_size > 0) {
        buffer = static_cast<uint8_t *>(malloc(session->descriptor.byte_size));
        if (buffer == nullptr) {
            return replay_fail(session, REPLAY_BOUND, "allocation_failed",
                               "replay verification snapshot allocation failed");
        }
    }
    int32_t result = compare_live_state(session, tick, expected, buffer);
    free(buffer);
    return result;
}
