// The `compatibility` object a recording of a build must carry, made from
// the build's packaged identity: every member the replay reader compares,
// the lane lists included. `controller_schema_version` is left out when the
// identity has none, and `asset_manifest_sha256` when it declares none.
#pragma once

#include <cjson/cJSON.h>

#include "runtime/replay/replay_identity.h"

// A new object the caller deletes, or null when memory ran out.
cJSON *compatibility_json(const PackagedIdentity *identity);

// One lane list as an array of {slot, index, path, family} objects.
cJSON *observed_lanes_json(const ObservedLane *lanes, uint64_t count);
