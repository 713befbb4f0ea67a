// Feeding one tick of recorded input. The segment cursor only moves forward
// and applies each segment's changes once, at the first tick of its run;
// then the whole host frame is rebuilt from the two baselines, so a word no
// lane names is 0 whatever the previous frame left in it. Nothing here
// allocates, and the cost of a tick does not depend on the document's length.
#include <cjson/cJSON.h>

#include <cstring>

#include "runtime/replay/replay_input_lanes.h"
#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"

namespace {

// A member the load has checked to be a whole number in range.
double checked_number(const cJSON *object, const char *key) {
    return replay_member(object, key)->valuedouble;
}

uint64_t checked_count(const cJSON *object, const char *key) {
    return static_cast<uint64_t>(checked_number(object, key));
}

// The segment's changes into the baselines, i32 list first, in list order.
void apply_changes(ReplaySession *session, const cJSON *segment) {
    for (const cJSON *change = replay_member(segment, "i32_changes")->child; change != nullptr; change = change->next) {
        session->i32_baseline[checked_count(change, "slot")] = static_cast<int32_t>(checked_number(change, "value"));
    }
    for (const cJSON *change = replay_member(segment, "f32_changes")->child; change != nullptr; change = change->next) {
        session->f32_baseline[checked_count(change, "slot")] = static_cast<uint32_t>(checked_count(change, "bits"));
    }
}

// Every host word zero, then each observed lane from its baseline. The
// lanes are the packaged identity's, which the load found equal to the
// recording's slot for slot and index for index. An f32 lane is copied as
// its 32-bit word: a float load or store could quiet a signalling NaN.
void write_host_frame(const ReplaySession *session, int32_t *host_i32, size_t i32_count, float *host_f32,
                      size_t f32_count) {
    memset(host_i32, 0, i32_count * sizeof *host_i32);
    memset(host_f32, 0, f32_count * sizeof *host_f32);
    const PackagedIdentity *identity = &session->identity;
    for (uint64_t p = 0; p < session->observed_i32_count; p++) {
        const ObservedLane &lane = identity->observed_i32[p];
        host_i32[lane.index] = session->i32_baseline[lane.slot];
    }
    for (uint64_t p = 0; p < session->observed_f32_count; p++) {
        const ObservedLane &lane = identity->observed_f32[p];
        memcpy(&host_f32[lane.index], &session->f32_baseline[lane.slot], sizeof(uint32_t));
    }
}

}  // namespace

int32_t replay_apply_segment_for_tick(ReplaySession *session, uint64_t tick) {
    for (;;) {
        const cJSON *segment = session->segment_cursor;
        if (segment == nullptr) {
            replay_fail(session, REPLAY_MALFORMED, "segment_coverage", "replay has no segment for tick %llu",
                        static_cast<unsigned long long>(tick));
            return 0;
        }
        uint64_t run_start = session->segment_base_tick + checked_count(segment, "tick_gap");
        if (tick <= run_start) return 1;  // in the gap: every lane keeps its value
        uint64_t run_end = run_start + checked_count(segment, "run_ticks");
        if (tick <= run_end) break;
        session->segment_cursor = segment->next;
        session->segment_index += 1;
        session->segment_base_tick = run_end;
        session->segment_applied = 0;
    }
    if (!session->segment_applied) {
        apply_changes(session, session->segment_cursor);
        session->segment_applied = 1;
    }
    return 1;
}

int32_t replay_input_for_tick(ReplaySession *session, uint64_t tick, int32_t *host_i32, size_t i32_count,
                              float *host_f32, size_t f32_count) {
    if (session == nullptr || host_i32 == nullptr || host_f32 == nullptr) return REPLAY_UNSERVED;
    if (!session->started || i32_count != session->host_i32_count || f32_count != session->host_f32_count) {
        return replay_fail(session, REPLAY_UNSERVED, "input_dimensions",
                           "replay HostFrame dimensions are not initialized");
    }
    if (tick != session->next_tick || tick == 0 || tick > session->total_ticks) {
        return replay_fail(session, REPLAY_TICK_SEQUENCE, "tick_sequence", "replay expected tick %llu, found %llu",
                           static_cast<unsigned long long>(session->next_tick), static_cast<unsigned long long>(tick));
    }
    if (!replay_apply_segment_for_tick(session, tick)) return session->receipt.status;
    write_host_frame(session, host_i32, i32_count, host_f32, f32_count);
    session->next_tick += 1;
    memset(&session->receipt, 0, sizeof session->receipt);
    session->receipt.tick = tick;
    return REPLAY_OK;
}
