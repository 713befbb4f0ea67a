// Loading a portable replay: the document is parsed from a NUL-terminated
// copy, then every member is examined in one fixed order, each by the check
// that owns its format. The first fault ends the load; a refused document
// leaves the session holding nothing but the receipt.
#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

#include "runtime/replay/input_usage.h"
#include "runtime/replay/replay_checkpoints.h"
#include "runtime/replay/replay_compatibility.h"
#include "runtime/replay/replay_input_lanes.h"
#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"
#include "runtime/replay/replay_session.h"
#include "runtime/replay/state_hash.h"

namespace {

constexpr uint64_t kDocumentBytesMax = 268435456;
constexpr uint64_t kInitialValuesMax = 1000000;
constexpr uint64_t kTotalTicksMax = 1000000;

const char *const kTopLevelKeys[] = {"schema_version", "identity",    "initial_state", "initial_input",
                                     "segments",       "checkpoints", "total_ticks",   "final_state"};
const char *const kIdentityKeys[] = {"compatibility", "producer"};
const char *const kInitialStateKeys[] = {"values", "state_sha256"};

bool is_json_space(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Steps 5 to 8: parse a NUL-terminated copy of the bytes (cJSON's
// length-bounded parse may look one byte past the value), and allow only
// JSON white space behind the value. 0, or the failure's status.
int32_t parse_document(ReplaySession *session, const uint8_t *bytes, uint64_t length) {
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy == nullptr)
        return replay_fail(session, REPLAY_BOUND, "allocation_failed", "replay input allocation failed");
    memcpy(copy, bytes, length);
    copy[length] = '\0';
    const char *end = nullptr;
    cJSON *document = cJSON_ParseWithLengthOpts(copy, length, &end, 0);
    if (document == nullptr || end == nullptr) {
        cJSON_Delete(document);
        free(copy);
        return replay_fail(session, REPLAY_MALFORMED, "invalid_json", "replay JSON could not be parsed");
    }
    for (const char *c = end; c < copy + length; c++) {
        if (!is_json_space(*c)) {
            cJSON_Delete(document);
            free(copy);
            return replay_fail(session, REPLAY_MALFORMED, "invalid_json", "replay JSON contains trailing data");
        }
    }
    free(copy);
    session->document = document;
    return 0;
}

// Steps 9 to 12: the top level, `schema_version` and `identity`.
bool check_identity(ReplaySession *session, const PackagedIdentity *identity) {
    const cJSON *document = session->document;
    if (replay_check_object_fields(session, document, kTopLevelKeys, 8, nullptr, 0) != 0) return false;
    uint64_t schema_version = 0;
    if (!replay_read_integer(session, document, "schema_version", 3, 3, &schema_version)) return false;
    const cJSON *identity_member = replay_member(document, "identity");
    if (replay_check_object_fields(session, identity_member, kIdentityKeys, 2, nullptr, 0) != 0) return false;
    const cJSON *compatibility = replay_member(identity_member, "compatibility");
    if (!replay_check_compatibility(session, compatibility, identity)) return false;
    if (!replay_check_producer(session, replay_member(identity_member, "producer"))) return false;
    return replay_check_input_usage(session, compatibility,
                                    replay_member(compatibility, "input_usage_sha256")->valuestring);
}

// Steps 13 to 15: the form of `initial_state`; its values are judged when the
// replay starts. A malformed hash or an oversized value list records nothing.
bool check_initial_state(ReplaySession *session) {
    session->initial_state = replay_member(session->document, "initial_state");
    if (replay_check_object_fields(session, session->initial_state, kInitialStateKeys, 2, nullptr, 0) != 0) {
        return false;
    }
    const cJSON *hash = replay_member(session->initial_state, "state_sha256");
    if (!cJSON_IsString(hash) || !replay_is_hash_text(hash->valuestring)) return false;
    return replay_check_array_bound(replay_member(session->initial_state, "values"), kInitialValuesMax) == 1;
}

// Steps 16 to 20: input lanes, `total_ticks`, segments and checkpoints.
bool check_run(ReplaySession *session) {
    const cJSON *document = session->document;
    session->initial_input = replay_member(document, "initial_input");
    if (!replay_check_initial_input(session, session->initial_input)) return false;
    if (!replay_read_integer(session, document, "total_ticks", 1, kTotalTicksMax, &session->total_ticks)) return false;
    session->segments = replay_member(document, "segments");
    session->checkpoints = replay_member(document, "checkpoints");
    if (!replay_check_segments(session, session->segments)) return false;
    replay_reset_baselines(session);
    return replay_check_checkpoints(session, session->checkpoints, replay_member(document, "final_state")) == 1;
}

// The common failure path: release what the load took, clear the session
// and keep the receipt with the failure's status (-2 when none was recorded).
int32_t refuse(ReplaySession *session) {
    ReplayReceipt receipt = session->receipt;
    if (receipt.status == REPLAY_OK) receipt.status = REPLAY_MALFORMED;
    replay_destroy(session);
    session->receipt = receipt;
    return receipt.status;
}

}  // namespace

int32_t replay_load(ReplaySession *session, const uint8_t *bytes, uint64_t length, const PackagedIdentity *identity,
                    const StateDescriptor *descriptor) {
    if (session == nullptr || bytes == nullptr || identity == nullptr || descriptor == nullptr || length < 1 ||
        length > kDocumentBytesMax) {
        return REPLAY_UNSERVED;
    }
    memset(session, 0, sizeof *session);
    session->identity = *identity;
    session->descriptor = *descriptor;
    if (!replay_check_state_descriptor(session, descriptor)) return refuse(session);
    int32_t parsed = parse_document(session, bytes, length);
    if (parsed != 0) return parsed;
    if (!check_identity(session, identity) || !check_initial_state(session) || !check_run(session)) {
        return refuse(session);
    }
    session->next_tick = 1;
    session->segment_cursor = session->segments->child;
    session->checkpoint_cursor = session->checkpoints->child;
    session->receipt.status = REPLAY_OK;
    return REPLAY_OK;
}
