/*
 * Builds a cJSON tree from a packaged identity, working from the bottom up: each lane becomes an
 * object, the lanes become arrays, and the arrays and scalar members are attached to one root
 * object. Every allocation or attach can fail, and a failure travels up as false or null while
 * each level frees what it still owns. The caller therefore gets either a complete tree or null.
 */
#include "tools/replay_compatibility/compatibility_json.h"

namespace {

// Adds `item` to `object` under `key`; false (with `item` freed) on failure.
bool add(cJSON *object, const char *key, cJSON *item) {
    // Covers a failed create call or a null lane array, so callers can nest those calls without
    // checking them first.
    if (item == nullptr) return false;
    if (!cJSON_AddItemToObject(object, key, item)) {
        cJSON_Delete(item);
        return false;
    }
    return true;
}

bool add_text(cJSON *object, const char *key, const char *text) {
    return add(object, key, cJSON_CreateString(text));
}

bool add_number(cJSON *object, const char *key, double value) {
    return add(object, key, cJSON_CreateNumber(value));
}

cJSON *lane_json(const ObservedLane *lane) {
    cJSON *object = cJSON_CreateObject();
    if (object == nullptr) return nullptr;
    if (add_number(object, "slot", lane->slot) && add_number(object, "index", lane->index) &&
        add_text(object, "path", lane->path) && add_text(object, "family", lane->family)) {
        return object;
    }
    // Also frees the members attached before the failure, since the object owns them.
    cJSON_Delete(object);
    return nullptr;
}

bool add_members(cJSON *object, const PackagedIdentity *id) {
    // The chain stops at the first failure and leaves earlier members in `object`, which the
    // caller must delete.
    bool ok = add_text(object, "talvex_version", id->talvex_version) &&
              add_text(object, "release_id", id->release_id) && add_text(object, "source_sha256", id->source_sha256) &&
              add_text(object, "state_layout_sha256", id->state_layout_sha256) &&
              add_text(object, "compiler_layout_sha256", id->compiler_layout_sha256) &&
              add_number(object, "host_schema_version", id->host_schema_version) &&
              add_number(object, "host_i32_count", id->host_i32_count) &&
              add_number(object, "host_f32_count", id->host_f32_count) &&
              add_text(object, "input_usage_sha256", id->input_usage_sha256) &&
              add_number(object, "tick_rate_hz", id->tick_rate_hz) && add_text(object, "hash_scope", id->hash_scope) &&
              add_text(object, "determinism_profile", id->determinism_profile) &&
              add(object, "observed_i32", observed_lanes_json(id->observed_i32, id->observed_i32_count)) &&
              add(object, "observed_f32", observed_lanes_json(id->observed_f32, id->observed_f32_count));
    // Testing `ok` first keeps a later success from overwriting an earlier failure.
    if (ok && id->asset_manifest_sha256 != nullptr) {
        ok = add_text(object, "asset_manifest_sha256", id->asset_manifest_sha256);
    }
    if (ok && id->controller_schema_version != 0) {
        ok = add_number(object, "controller_schema_version", id->controller_schema_version);
    }
    return ok;
}

}  // namespace

// A `count` of 0 gives an empty array, not null, because null means failure to `add`.
cJSON *observed_lanes_json(const ObservedLane *lanes, uint64_t count) {
    cJSON *array = cJSON_CreateArray();
    if (array == nullptr) return nullptr;
    for (uint64_t i = 0; i < count; i++) {
        cJSON *lane = lane_json(&lanes[i]);
        if (lane == nullptr || !cJSON_AddItemToArray(array, lane)) {
            // The array does not own `lane` yet, so it needs its own delete; cJSON_Delete ignores
            // null.
            cJSON_Delete(lane);
            cJSON_Delete(array);
            return nullptr;
        }
    }
    return array;
}

cJSON *compatibility_json(const PackagedIdentity *identity) {
    cJSON *object = cJSON_CreateObject();
    if (object == nullptr) return nullptr;
    if (add_members(object, identity)) return object;
    cJSON_Delete(object);
    return nullptr;
}
