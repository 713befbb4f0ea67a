// The form of `checkpoints` and `final_state`, checked once at load.
#include "runtime/replay/replay_checkpoints.h"

#include <cjson/cJSON.h>

#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"

namespace {

// At one checkpoint every 256 ticks, 4096 of them reach tick 1048576.
constexpr uint64_t kCheckpointsMax = 4096;

const char *const kHashPointKeys[] = {"tick", "state_sha256"};

// One {tick, state_sha256} object; false after a report.
bool read_hash_point(ReplaySession *session, const cJSON *point, uint64_t *tick, const char **hash) {
    if (!cJSON_IsObject(point)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_object", "replay value must be an object");
        return false;
    }
    // The 2 is the number of names in kHashPointKeys and has to follow that array.
    if (replay_check_object_fields(session, point, kHashPointKeys, 2, nullptr, 0) != 0) return false;
    if (!replay_read_integer(session, point, "tick", 1, session->total_ticks, tick)) return false;
    return replay_check_hash_text(session, point, "state_sha256", hash) == 1;
}

}  // namespace

// Relies on session->total_ticks being set already: the number of checkpoints, the range of each
// tick and the final tick all derive from it. The length is settled before the list is walked.
int32_t replay_check_checkpoints(ReplaySession *session, const cJSON *checkpoints, const cJSON *final_state) {
    if (!replay_check_array_bound(checkpoints, kCheckpointsMax)) {
        replay_fail(session, REPLAY_BOUND, "checkpoints_too_large", "replay checkpoints exceed their bound");
        return 0;
    }
    // The division drops the remainder: 1000 ticks need 3 checkpoints, at 256, 512 and 768, and
    // the ticks after 768 are covered by the final state alone. Under 256 ticks the list must be
    // empty.
    uint64_t expected = session->total_ticks / kReplayCheckpointInterval;
    if (replay_array_length(checkpoints) != expected) {
        replay_fail(session, REPLAY_MALFORMED, "checkpoint_coverage", "replay must contain exactly %llu checkpoints",
                    static_cast<unsigned long long>(expected));
        return 0;
    }
    uint64_t k = 0;
    uint64_t last_tick = 0;
    const char *last_hash = nullptr;
    for (const cJSON *point = checkpoints->child; point != nullptr; point = point->next, k++) {
        if (!read_hash_point(session, point, &last_tick, &last_hash)) return 0;
        // Demanding the exact tick for each position also rules out duplicates, gaps and a wrong
        // order.
        if (last_tick != kReplayCheckpointInterval * k + kReplayCheckpointInterval) {
            replay_fail(session, REPLAY_MALFORMED, "checkpoint_coverage",
                        "replay checkpoint %d has a noncanonical tick", static_cast<int>(k));
            return 0;
        }
    }
    uint64_t final_tick = 0;
    const char *final_hash = nullptr;
    if (!read_hash_point(session, final_state, &final_tick, &final_hash)) return 0;
    if (final_tick != session->total_ticks) {
        replay_fail(session, REPLAY_MALFORMED, "checkpoint_coverage", "replay final tick does not equal total_ticks");
        return 0;
    }
    // Only when total_ticks is a multiple of 256 do the last checkpoint and the final state
    // describe the same tick, as at 512, and then their hashes must agree. With no checkpoints
    // last_hash is still null and there is nothing to compare.
    if (last_hash != nullptr && last_tick == session->total_ticks && strcmp(last_hash, final_hash) != 0) {
        replay_fail(session, REPLAY_MALFORMED, "checkpoint_coverage",
                    "replay final checkpoint does not match final state");
        return 0;
    }
    return 1;
}
