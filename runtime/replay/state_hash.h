// The state descriptor check and the state hash: the identity of one
// complete guest state, which the recorder computes in the same way.
//
// Stream: "talvex.simulation-state.v1" and its NUL, then per element, entries
// in descriptor order and elements by rising index: the 8-byte length of the
// element's name, the name, the entry's type code, the element's bytes. A
// scalar is named by its path, element i of a collection "path[i].field"
// ("]." stands even when the field is empty).
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"
#include "runtime/replay/sha256.h"

// 1 when `descriptor` is valid: known kinds and types, widths that match,
// scalars first in ascending path order, then collections in ascending
// (path, field) order, entries back to back covering byte_size exactly.
// Else 0 after recording "invalid_state_descriptor". Changes nothing else.
int32_t replay_check_state_descriptor(ReplaySession *session, const StateDescriptor *descriptor);

// Hashes `image` (byte_size bytes) under the session's descriptor, taken as
// validated. 1 with the text written; 0 after recording a bool element
// above 1, `text` untouched.
int32_t replay_state_hash(ReplaySession *session, const uint8_t *image, char text[kSha256TextBytes]);

// The stream of `image` absorbed into `context` (already initialised);
// 0 after recording a bool element above 1.
int32_t replay_state_hash_absorb(ReplaySession *session, const uint8_t *image, Sha256Context *context);

// Writes the live guest state into `buffer` (byte_size bytes) through the
// session's snapshot write operation and hashes it.
int32_t replay_live_state_hash(ReplaySession *session, uint8_t *buffer, char text[kSha256TextBytes]);
