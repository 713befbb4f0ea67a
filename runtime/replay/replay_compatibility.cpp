// The compatibility identity of a recording against the packaged identity.
// Every member's form is checked before anything is compared; the lane
// lists are compared before the texts, the host dimensions last.
#include "runtime/replay/replay_compatibility.h"

#include <cjson/cJSON.h>

#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"

namespace {

constexpr uint64_t kU32Max = 4294967295u;
constexpr uint64_t kHostCountMax = 4096;
constexpr uint64_t kLaneListMax = 4096;
// One below kLaneListMax, since a lane's slot is its position in the list, counted from 0.
constexpr uint64_t kLaneSlotMax = 4095;

// The number of names is passed as a literal 14 in replay_check_compatibility, so a name added or
// removed here must change that literal as well.
const char *const kCompatibilityKeys[] = {
    "talvex_version",      "release_id",          "source_sha256",  "state_layout_sha256", "compiler_layout_sha256",
    "host_schema_version", "host_i32_count",      "host_f32_count", "input_usage_sha256",  "tick_rate_hz",
    "hash_scope",          "determinism_profile", "observed_i32",   "observed_f32",
};
const char *const kCompatibilityOptionalKeys[] = {"asset_manifest_sha256", "controller_schema_version"};
const char *const kLaneKeys[] = {"slot", "index", "path", "family"};
const char *const kProducerKeys[] = {"target", "runtime_sha256"};

// The recording's values, once their form has been checked.
struct RecordedIdentity {
    // Its size must equal kComparedTexts, because the comparison loop runs to that count.
    const char *texts[8];  // in comparison order, see kComparedTexts
    uint64_t host_schema_version;
    uint64_t host_i32_count;
    uint64_t host_f32_count;
    uint64_t tick_rate_hz;
    const char *asset_manifest_sha256;  // null: none
    // 0 when the recording has none; a recorded value is at least 1, so the two cannot be
    // confused.
    uint64_t controller_schema_version;
};

// Text field numbers in the order they are compared.
enum {
    // These numbers index both RecordedIdentity::texts and the packaged array in matches_packaged,
    // and the mismatch report prints them: "field 5" is the input-usage hash. Moving an entry
    // means moving its packaged twin too.
    kTalvexVersion,
    kReleaseId,
    kSourceSha,
    kStateLayoutSha,
    kCompilerLayoutSha,
    kInputUsageSha,
    kHashScope,
    kDeterminismProfile,
    kComparedTexts
};

// Two nulls do not count as equal, so a packaged identity that lacks a text matches no recording.
// The asset hash, where null on both sides is agreement, needs its own test.
bool same_text(const char *a, const char *b) {
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

// Leaving an optional member out and writing it as JSON null mean the same.
bool is_absent_or_null(const cJSON *member) {
    return member == nullptr || cJSON_IsNull(member);
}

// Two bounded texts read as a pair: both are examined before failing, so
// the later report stands when both are bad.
bool read_text_pair(ReplaySession *session, const cJSON *object, const char *first_key, const char *second_key,
                    const char **first, const char **second) {
    *first = replay_read_bounded_text(session, object, first_key);
    *second = replay_read_bounded_text(session, object, second_key);
    return *first != nullptr && *second != nullptr;
}

// Steps 2 to 7: the form of every member but the lane lists.
bool read_recorded_identity(ReplaySession *session, const cJSON *compatibility, RecordedIdentity *out) {
    // On a false return `out` may be filled only in part, so the caller must not use it.
    const char **texts = out->texts;
    if (!read_text_pair(session, compatibility, "talvex_version", "release_id", &texts[kTalvexVersion],
                        &texts[kReleaseId])) {
        return false;
    }
    // Unlike a text pair, this chain stops at the first bad hash, so its order decides which
    // member gets reported.
    if (!replay_check_hash_text(session, compatibility, "source_sha256", &texts[kSourceSha]) ||
        !replay_check_hash_text(session, compatibility, "state_layout_sha256", &texts[kStateLayoutSha]) ||
        !replay_check_hash_text(session, compatibility, "compiler_layout_sha256", &texts[kCompilerLayoutSha]) ||
        !replay_check_hash_text(session, compatibility, "input_usage_sha256", &texts[kInputUsageSha])) {
        return false;
    }
    // The lower bound of 1 on the host counts matters later: check_lane subtracts 1 from them to
    // get the highest index. The upper bound lets them be narrowed to 32 bits without loss.
    if (!replay_read_integer(session, compatibility, "host_schema_version", 1, kU32Max, &out->host_schema_version) ||
        !replay_read_integer(session, compatibility, "host_i32_count", 1, kHostCountMax, &out->host_i32_count) ||
        !replay_read_integer(session, compatibility, "host_f32_count", 1, kHostCountMax, &out->host_f32_count) ||
        !replay_read_integer(session, compatibility, "tick_rate_hz", 1, kU32Max, &out->tick_rate_hz)) {
        return false;
    }
    if (!read_text_pair(session, compatibility, "hash_scope", "determinism_profile", &texts[kHashScope],
                        &texts[kDeterminismProfile])) {
        return false;
    }
    const cJSON *asset = replay_member(compatibility, "asset_manifest_sha256");
    out->asset_manifest_sha256 = nullptr;
    if (!is_absent_or_null(asset)) {
        // The type is tested first because valuestring holds text only for a string item.
        if (!cJSON_IsString(asset) || !replay_is_hash_text(asset->valuestring)) {
            replay_fail(session, REPLAY_MALFORMED, "invalid_hash",
                        "replay optional field '%s' is not lowercase 64-hex or null", "asset_manifest_sha256");
            return false;
        }
        // Points into the parsed JSON, so the recorded identity must not outlive that document.
        out->asset_manifest_sha256 = asset->valuestring;
    }
    out->controller_schema_version = 0;
    if (!is_absent_or_null(replay_member(compatibility, "controller_schema_version")) &&
        !replay_read_integer(session, compatibility, "controller_schema_version", 1, kU32Max,
                             &out->controller_schema_version)) {
        return false;
    }
    return true;
}

// Steps 10 to 13: the recording against the packaged identity.
bool matches_packaged(ReplaySession *session, const RecordedIdentity *recorded, const PackagedIdentity *identity) {
    // Filled by position, so the order must be that of the enum above; two entries swapped here
    // would compare, say, a release id with a version.
    const char *packaged[kComparedTexts] = {
        identity->talvex_version,
        identity->release_id,
        identity->source_sha256,
        identity->state_layout_sha256,
        identity->compiler_layout_sha256,
        identity->input_usage_sha256,
        identity->hash_scope,
        identity->determinism_profile,
    };
    for (size_t field = 0; field < kComparedTexts; field++) {
        if (!same_text(packaged[field], recorded->texts[field])) {
            replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch",
                        "portable replay compatibility differs at field %zu", field);
            return false;
        }
    }
    const char *package_asset = identity->asset_manifest_sha256;
    const char *recorded_asset = recorded->asset_manifest_sha256;
    // A package without an asset hash accepts only a recording without one. When the package has a
    // hash, a recording without one fails too, since same_text is false for a null.
    bool assets_agree = package_asset == nullptr ? recorded_asset == nullptr : same_text(package_asset, recorded_asset);
    if (!assets_agree) {
        // A null must not reach %s, so the word "null" takes its place; the precision caps each
        // text at the 64 characters of a hash.
        replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch",
                    "portable replay asset identity differs (package %.64s, recording %.64s)",
                    package_asset != nullptr ? package_asset : "null",
                    recorded_asset != nullptr ? recorded_asset : "null");
        return false;
    }
    // A recording without this member carries 0, so it agrees only with a package whose value is
    // 0.
    if (recorded->controller_schema_version != identity->controller_schema_version) {
        replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch", "portable replay controller schema differs");
        return false;
    }
    // The lane indexes were bounded by the recording's own host counts; this is where those counts
    // are tied to the package's.
    if (recorded->host_schema_version != identity->host_schema_version ||
        recorded->host_i32_count != identity->host_i32_count || recorded->host_f32_count != identity->host_f32_count ||
        recorded->tick_rate_hz != identity->tick_rate_hz) {
        replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch", "portable replay host dimensions differ");
        return false;
    }
    return true;
}

// One lane object at position `position`: its form, its canonical place
// after `*previous_index`, and its packaged twin.
bool check_lane(ReplaySession *session, const cJSON *lane, const char *key, uint64_t position, uint32_t host_count,
                const ObservedLane *twin, uint64_t *previous_index) {
    if (replay_check_object_fields(session, lane, kLaneKeys, 4, nullptr, 0) != 0) return false;
    uint64_t slot = 0;
    uint64_t index = 0;
    // The highest index is host_count - 1, so host_count must be at least 1: with 0 the unsigned
    // subtraction would wrap to 4294967295 and the bound would mean nothing.
    if (!replay_read_integer(session, lane, "slot", 0, kLaneSlotMax, &slot) ||
        !replay_read_integer(session, lane, "index", 0, host_count - 1u, &index)) {
        return false;
    }
    const char *path = nullptr;
    const char *family = nullptr;
    if (!read_text_pair(session, lane, "path", "family", &path, &family)) return false;
    // The first lane has no predecessor, so its index may be 0 even though previous_index starts
    // at 0. After that each index must be larger than the last: 7 then 8 passes, 7 then 7 does
    // not. Testing this before the twin reports a badly ordered list as malformed rather than
    // incompatible.
    if (slot != position || (position > 0 && index <= *previous_index)) {
        replay_fail(session, REPLAY_MALFORMED, "noncanonical_descriptor",
                    "replay descriptor '%s' is not sorted and canonical", key);
        return false;
    }
    *previous_index = index;
    // The twin is the packaged lane at the same position, so equal lists need no search.
    if (slot != twin->slot || index != twin->index || !same_text(twin->path, path) ||
        !same_text(twin->family, family)) {
        replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch",
                    "replay descriptor '%s' differs from packaged identity", key);
        return false;
    }
    return true;
}

}  // namespace

// Both lane lists come through here, told apart by `key`, which also names the list in reports.
// `*out_count` is written only on success.
int32_t replay_check_observed_lanes(ReplaySession *session, const cJSON *compatibility, const char *key,
                                    uint32_t host_count, const ObservedLane *packaged, uint64_t packaged_count,
                                    uint64_t *out_count) {
    const cJSON *lanes = replay_member(compatibility, key);
    if (!replay_check_array_bound(lanes, kLaneListMax)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_descriptor", "replay descriptor '%s' is not bounded", key);
        return 0;
    }
    // Equal counts are what keep packaged[position] inside the packaged array during the walk
    // below.
    if (replay_array_length(lanes) != packaged_count) {
        replay_fail(session, REPLAY_INCOMPATIBLE, "identity_mismatch",
                    "replay descriptor '%s' count differs from packaged identity", key);
        return 0;
    }
    uint64_t position = 0;
    uint64_t previous_index = 0;
    for (const cJSON *lane = lanes->child; lane != nullptr; lane = lane->next, position++) {
        if (!check_lane(session, lane, key, position, host_count, &packaged[position], &previous_index)) return 0;
    }
    *out_count = packaged_count;
    return 1;
}

// Runs from form to meaning: the set of members, their values, the lane lists, then the packaged
// identity. The first step that fails ends the check, so its report tells a damaged recording from
// a well-formed one made for another package.
int32_t replay_check_compatibility(ReplaySession *session, const cJSON *compatibility,
                                   const PackagedIdentity *identity) {
    if (replay_check_object_fields(session, compatibility, kCompatibilityKeys, 14, kCompatibilityOptionalKeys, 2) !=
        0) {
        return 0;
    }
    RecordedIdentity recorded = {};
    if (!read_recorded_identity(session, compatibility, &recorded)) return 0;
    // Any other scope is malformed, not merely incompatible, so it is turned away here before the
    // lanes and the packaged scope are looked at.
    if (strcmp(recorded.texts[kHashScope], "simulation_after_tick") != 0) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_hash_scope", "replay hash_scope must be simulation_after_tick");
        return 0;
    }
    uint64_t i32_lanes = 0;
    uint64_t f32_lanes = 0;
    // The counts narrowed here were read with an upper bound of 4096, so the casts lose nothing.
    if (!replay_check_observed_lanes(session, compatibility, "observed_i32",
                                     static_cast<uint32_t>(recorded.host_i32_count), identity->observed_i32,
                                     identity->observed_i32_count, &i32_lanes) ||
        !replay_check_observed_lanes(session, compatibility, "observed_f32",
                                     static_cast<uint32_t>(recorded.host_f32_count), identity->observed_f32,
                                     identity->observed_f32_count, &f32_lanes)) {
        return 0;
    }
    if (!matches_packaged(session, &recorded, identity)) return 0;
    // The session receives its counts only once everything has matched; after a failure these four
    // fields are as they were before the call.
    session->host_i32_count = static_cast<uint32_t>(recorded.host_i32_count);
    session->host_f32_count = static_cast<uint32_t>(recorded.host_f32_count);
    session->observed_i32_count = i32_lanes;
    session->observed_f32_count = f32_lanes;
    return 1;
}

// Checks only the form of the producer's members. Neither value is compared or kept, so a
// recording made on another target or by another runtime build is not refused here.
int32_t replay_check_producer(ReplaySession *session, const cJSON *producer) {
    if (replay_check_object_fields(session, producer, kProducerKeys, 2, nullptr, 0) != 0) return 0;
    const char *runtime_sha256 = nullptr;
    if (replay_read_bounded_text(session, producer, "target") == nullptr) return 0;
    // The hash text is left in a local that nothing reads; the result, passed straight on, is all
    // that counts.
    return replay_check_hash_text(session, producer, "runtime_sha256", &runtime_sha256);
}
