// The strict reading rules every member of a portable replay is read under:
// objects with exactly known keys, integers within inclusive bounds, bounded
// text, lowercase 64-digit hexadecimal text and bounded arrays. Keys are
// compared as exact bytes. Nothing is defaulted, coerced or skipped; each
// failure but the bounded-array rule's is recorded through replay_fail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/replay/replay_session.h"

// Longest text the bounded-text rule admits, in bytes.
inline constexpr size_t kReplayTextMax = 4096;

// 0 when `value` is an object whose members have keys, none twice, each in
// `required` or `optional`, and every required key present (the first absent
// one in list order is named); else the status it recorded. Members are
// judged in document order, so the earliest faulty member decides.
int32_t replay_check_object_fields(ReplaySession *session, const cJSON *value, const char *const *required,
                                   size_t required_count, const char *const *optional, size_t optional_count);

// The member `key` when it is a finite integral number within [min, max]
// (any JSON form: 3, 3.0 and 3e0 are all 3), after storing it in `out`;
// else null, `out` unchanged.
const cJSON *replay_read_integer(ReplaySession *session, const cJSON *object, const char *key, uint64_t min,
                                 uint64_t max, uint64_t *out);

// The text of the member `key` when it is a string of 1 to 4,096 bytes.
const char *replay_read_bounded_text(ReplaySession *session, const cJSON *object, const char *key);

// 1 with `out` set when the member `key` is exactly 64 characters of 0-9 and
// a-f; else 0.
int32_t replay_check_hash_text(ReplaySession *session, const cJSON *object, const char *key, const char **out);

// 1 when `value` is an array of at most `max` elements. Records nothing.
int32_t replay_check_array_bound(const cJSON *value, uint64_t max);

// True when `text` is exactly 64 characters of 0-9 and a-f.
bool replay_is_hash_text(const char *text);

// The member `key`, compared as exact bytes; null when absent.
const cJSON *replay_member(const cJSON *object, const char *key);

// Number of elements of an array (walked, so exact for any length).
uint64_t replay_array_length(const cJSON *array);
