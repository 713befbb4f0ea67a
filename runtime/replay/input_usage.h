// The input-usage digest: SHA-256 over the observed lane lists, so that a
// recording's `input_usage_sha256` names exactly the lanes it carries.
//
// Stream: "talvex.replay.input-usage.v1" and its NUL; 'i', the i32 lane
// count, each i32 lane; 'f', the f32 lane count, each f32 lane. A lane is
// its slot, its index, its path's byte length and bytes, its family's byte
// length and bytes. Every number is 8 bytes, least significant first.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"
#include "runtime/replay/sha256.h"

// The digest text of two lane lists.
void input_usage_digest(const ObservedLane *i32_lanes, uint64_t i32_count, const ObservedLane *f32_lanes,
                        uint64_t f32_count, char text[kSha256TextBytes]);

// Recomputes the digest from the compatibility object's lane lists, already
// checked against the packaged ones, and compares it with `expected`.
// 1 equal; 0 after recording "invalid_input_usage_hash".
int32_t replay_check_input_usage(ReplaySession *session, const cJSON *compatibility, const char *expected);
