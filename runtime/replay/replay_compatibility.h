// Whether a recording was made by a build compatible with this one: the
// form of its `identity.compatibility` and `identity.producer` members, and
// the comparison with the packaged identity, field by field in a fixed
// order. Each check returns 1, or 0 after recording its failure.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"

// Checks every member's form, then the lane lists, the texts, the asset
// identity, the controller schema and the host dimensions. On success it
// stores the host dimensions and the lane counts in the session.
int32_t replay_check_compatibility(ReplaySession *session, const cJSON *compatibility,
                                   const PackagedIdentity *identity);

// One lane list (`key` "observed_i32" or "observed_f32") against its
// packaged twin; lane indexes must lie below `host_count`.
int32_t replay_check_observed_lanes(ReplaySession *session, const cJSON *compatibility, const char *key,
                                    uint32_t host_count, const ObservedLane *packaged, uint64_t packaged_count,
                                    uint64_t *out_count);

// The producer's form only: its values are neither compared nor kept.
int32_t replay_check_producer(ReplaySession *session, const cJSON *producer);
