// Loading the input lanes: the starting values into the two baselines, and
// the segments of changes checked in tick order against them.
#include "runtime/replay/replay_input_lanes.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdlib>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"

namespace {

// These bounds cap what a recording may hold. The lane values must also match the session's lane
// counts exactly, so for this program's 564 and 58 lanes the cap of 4096 is never the deciding
// limit.
constexpr uint64_t kLaneValuesMax = 4096;
constexpr uint64_t kSegmentsMax = 1000000;
constexpr uint64_t kTickSpanMax = 1000000;
constexpr uint64_t kChangesMax = 8192;
constexpr uint64_t kBitsMax = 4294967295u;

const char *const kInitialInputKeys[] = {"i32_values", "f32_bits"};
const char *const kSegmentKeys[] = {"tick_gap", "run_ticks", "i32_changes", "f32_changes"};
const char *const kI32ChangeKeys[] = {"slot", "value"};
const char *const kF32ChangeKeys[] = {"slot", "bits"};

// True when `item` is a finite integral number within [min, max].
bool integral_within(const cJSON *item, double min, double max) {
    // A missing member arrives here as null and is refused like a wrong type. The range test comes
    // before the floor test, so a caller may cast an accepted value to its integer type without
    // overflow; 2.5 fails only at the floor test.
    if (item == nullptr || !cJSON_IsNumber(item)) return false;
    double value = item->valuedouble;
    return std::isfinite(value) && value >= min && value <= max && std::floor(value) == value;
}

bool is_i32(const cJSON *item) {
    return integral_within(item, -2147483648.0, 2147483647.0);
}

bool is_f32_bits(const cJSON *item) {
    return integral_within(item, 0.0, 4294967295.0);
}

// `count` is a lane count the compatibility check stored in the session, so that check has to run
// first. The match is exact because `store_values` relies on it to stay inside the baseline.
bool lane_values_fit(const cJSON *values, uint64_t count) {
    return replay_check_array_bound(values, kLaneValuesMax) && replay_array_length(values) == count;
}

// Zero-filled, or null for no lanes; false when the allocation failed.
template <typename T>
bool allocate_baseline(T **out, uint64_t count) {
    *out = nullptr;
    // No lanes is a success with a null baseline. Without this line calloc(0) could return null
    // and be taken for a failed allocation.
    if (count == 0) return true;
    *out = static_cast<T *>(calloc(count, sizeof(T)));
    return *out != nullptr;
}

// Stores every element of `values`; false at the first that `fits` refuses.
template <typename T>
bool store_values(const cJSON *values, T *baseline, bool (*fits)(const cJSON *)) {
    // Nothing here limits `lane`, so the caller must have matched the list's length to the
    // baseline. When an element is refused, the ones before it are already stored.
    uint64_t lane = 0;
    for (const cJSON *item = values->child; item != nullptr; item = item->next, lane++) {
        if (!fits(item)) return false;
        // The step through int64_t holds both ranges: -2147483648 for an i32 lane and 4294967295
        // for f32 bits, which int32_t could not represent.
        baseline[lane] = static_cast<T>(static_cast<int64_t>(item->valuedouble));
    }
    return true;
}

// Steps 2.1 to 2.5 of one segment: its form, its span and the coverage.
bool check_segment_span(ReplaySession *session, const cJSON *segment, size_t number, uint64_t *coverage) {
    if (replay_check_object_fields(session, segment, kSegmentKeys, 4, nullptr, 0) != 0) return false;
    uint64_t gap = 0;
    uint64_t run = 0;
    if (!replay_read_integer(session, segment, "tick_gap", 0, kTickSpanMax, &gap) ||
        !replay_read_integer(session, segment, "run_ticks", 1, kTickSpanMax, &run)) {
        return false;
    }
    // Coverage starts at 0, so a zero gap here makes the first segment begin at tick 0.
    if (number == 0 && gap != 0) {
        replay_fail(session, REPLAY_MALFORMED, "segment_coverage", "replay first segment must have tick_gap=0");
        return false;
    }
    const cJSON *i32_changes = replay_member(segment, "i32_changes");
    const cJSON *f32_changes = replay_member(segment, "f32_changes");
    // The limit holds for both lists together: 5000 i32 and 5000 f32 changes each pass alone, but
    // their sum of 10000 exceeds 8192 and is refused.
    if (!replay_check_array_bound(i32_changes, kChangesMax) || !replay_check_array_bound(f32_changes, kChangesMax) ||
        replay_array_length(i32_changes) + replay_array_length(f32_changes) > kChangesMax) {
        replay_fail(session, REPLAY_BOUND, "changes_too_large", "replay segment %d has too many changes",
                    static_cast<int>(number));
        return false;
    }
    // The gap counts from the end of the previous segment. With coverage 100, a gap of 20 and a
    // run of 30, the run starts at 120 and coverage becomes 150, which may equal `total_ticks` but
    // not pass it. The two less-than tests catch a wrapped sum, and `*coverage` changes only once
    // all tests pass.
    uint64_t end = *coverage + gap;
    if (end < *coverage || end + run < end || end + run > session->total_ticks) {
        replay_fail(session, REPLAY_BOUND, "segment_coverage", "replay segment %d exceeds total_ticks",
                    static_cast<int>(number));
        return false;
    }
    *coverage = end + run;
    return true;
}

// The value of one change, read under its kind's rule; false after a report.
bool read_change_value(ReplaySession *session, const cJSON *change, bool is_f32, uint32_t *out) {
    // Both kinds leave as a 32-bit pattern, so the caller can compare and store them alike: f32
    // bits unchanged, and an i32 of -1 as 4294967295.
    if (is_f32) {
        uint64_t bits = 0;
        if (!replay_read_integer(session, change, "bits", 0, kBitsMax, &bits)) return false;
        *out = static_cast<uint32_t>(bits);
        return true;
    }
    const cJSON *value = replay_member(change, "value");
    if (!is_i32(value)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_input", "replay i32 change is outside signed 32-bit bounds");
        return false;
    }
    *out = static_cast<uint32_t>(static_cast<int32_t>(value->valuedouble));
    return true;
}

}  // namespace

// The order matters: lengths are matched before the buffers are allocated from the session's
// counts, and both buffers exist before any value is stored. `replay_check_segments` then needs
// these filled baselines.
int32_t replay_check_initial_input(ReplaySession *session, const cJSON *initial_input) {
    if (replay_check_object_fields(session, initial_input, kInitialInputKeys, 2, nullptr, 0) != 0) return 0;
    const cJSON *i32_values = replay_member(initial_input, "i32_values");
    const cJSON *f32_bits = replay_member(initial_input, "f32_bits");
    if (!lane_values_fit(i32_values, session->observed_i32_count) ||
        !lane_values_fit(f32_bits, session->observed_f32_count)) {
        replay_fail(session, REPLAY_MALFORMED, "input_dimensions",
                    "replay initial_input lengths do not match observed descriptors");
        return 0;
    }
    if (!allocate_baseline(&session->i32_baseline, session->observed_i32_count)) {
        replay_fail(session, REPLAY_BOUND, "allocation_failed", "replay i32 baseline allocation failed");
        return 0;
    }
    if (!allocate_baseline(&session->f32_baseline, session->observed_f32_count)) {
        replay_fail(session, REPLAY_BOUND, "allocation_failed", "replay f32 baseline allocation failed");
        return 0;
    }
    if (!store_values(i32_values, session->i32_baseline, is_i32)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_input", "replay i32 baseline contains a non-i32 value");
        return 0;
    }
    if (!store_values(f32_bits, session->f32_baseline, is_f32_bits)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_input", "replay f32 baseline contains invalid bits");
        return 0;
    }
    return 1;
}

// Applies the changes to the baseline while checking them, so each segment is compared with the
// lane values the earlier ones left behind. `member` picks the list, and `is_f32` picks the keys,
// the value rule and the one baseline that is touched. A failure leaves the changes already
// applied in place.
int32_t replay_check_segment_changes(ReplaySession *session, const cJSON *segment, const char *member,
                                     int32_t lane_count, int32_t *i32_baseline, uint32_t *f32_baseline, bool is_f32,
                                     size_t segment_number) {
    const cJSON *changes = replay_member(segment, member);
    if (!replay_check_array_bound(changes, kChangesMax)) {
        replay_fail(session, REPLAY_BOUND, "changes_too_large", "replay segment %zu changes are not bounded",
                    segment_number);
        return 0;
    }
    // An empty list passes before the lane count is looked at, so a recording without f32 lanes
    // can still carry an empty `f32_changes`.
    if (changes->child == nullptr) return 1;
    // This also protects the slot limit below, where `lane_count` - 1 would wrap to a huge number
    // for zero lanes.
    if (lane_count == 0) {
        replay_fail(session, REPLAY_MALFORMED, "input_dimensions",
                    "replay segment %zu contains changes for an empty input lane", segment_number);
        return 0;
    }
    const char *const *keys = is_f32 ? kF32ChangeKeys : kI32ChangeKeys;
    uint64_t previous_slot = 0;
    for (const cJSON *change = changes->child; change != nullptr; change = change->next) {
        uint64_t slot = 0;
        uint32_t value = 0;
        if (replay_check_object_fields(session, change, keys, 2, nullptr, 0) != 0) return 0;
        if (!replay_read_integer(session, change, "slot", 0, static_cast<uint64_t>(lane_count) - 1, &slot)) return 0;
        // The first change is exempt because `previous_slot` starts at 0 and slot 0 is a valid
        // first slot. After slot 3, both 3 and 2 are refused.
        if (change != changes->child && slot <= previous_slot) {
            replay_fail(session, REPLAY_MALFORMED, "noncanonical_change",
                        "replay segment %zu changes are not sorted and unique", segment_number);
            return 0;
        }
        previous_slot = slot;
        if (!read_change_value(session, change, is_f32, &value)) return 0;
        uint32_t *lane = is_f32 ? &f32_baseline[slot] : reinterpret_cast<uint32_t *>(&i32_baseline[slot]);
        // The comparison is by bits, not by float value: 0 and 2147483648 (0.0 and -0.0) count as
        // different. If a lane starts at 5 and one segment sets it to 7, a later 7 is redundant
        // but a later 5 is a real change.
        if (*lane == value) {
            replay_fail(session, REPLAY_MALFORMED, "redundant_change",
                        "replay segment %zu contains a redundant %s change", segment_number, is_f32 ? "f32" : "i32");
            return 0;
        }
        *lane = value;
    }
    return 1;
}

// Walks the segments once in list order, checking each one's span before its changes. The
// baselines must hold the initial input on entry; on success they hold the values after the last
// change, not the starting ones.
int32_t replay_check_segments(ReplaySession *session, const cJSON *segments) {
    if (!replay_check_array_bound(segments, kSegmentsMax) || segments->child == nullptr) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_segments", "replay must contain 1..%llu segments",
                    static_cast<unsigned long long>(kSegmentsMax));
        return 0;
    }
    uint64_t coverage = 0;
    size_t number = 0;
    for (const cJSON *segment = segments->child; segment != nullptr; segment = segment->next, number++) {
        if (!check_segment_span(session, segment, number, &coverage)) return 0;
        if (!replay_check_segment_changes(session, segment, "i32_changes",
                                          static_cast<int32_t>(session->observed_i32_count), session->i32_baseline,
                                          session->f32_baseline, false, number) ||
            !replay_check_segment_changes(session, segment, "f32_changes",
                                          static_cast<int32_t>(session->observed_f32_count), session->i32_baseline,
                                          session->f32_baseline, true, number)) {
            return 0;
        }
    }
    // The span check already refuses a segment that runs past `total_ticks`, so this catches a
    // list that stops short: segments ending at 550 of 600 ticks are refused.
    if (coverage != session->total_ticks) {
        replay_fail(session, REPLAY_MALFORMED, "segment_coverage",
                    "replay segment coverage ends at %llu, expected %llu", static_cast<unsigned long long>(coverage),
                    static_cast<unsigned long long>(session->total_ticks));
        return 0;
    }
    return 1;
}

// Puts the starting values back after the segment check has moved the baselines forward. It needs
// an earlier successful `replay_check_initial_input`, which allocated the buffers and accepted
// these same values; that is why the results of `store_values` are ignored. With no lanes the list
// is empty and the null baseline is never written.
void replay_reset_baselines(ReplaySession *session) {
    const cJSON *i32_values = replay_member(session->initial_input, "i32_values");
    const cJSON *f32_bits = replay_member(session->initial_input, "f32_bits");
    store_values(i32_values, session->i32_baseline, is_i32);
    store_values(f32_bits, session->f32_baseline, is_f32_bits);
}
