// The strict reading rules over cJSON: members are walked through the child
// and next links in document order and keys compared with strcmp, so case
// and every byte count.
#include "runtime/replay/replay_json.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>

#include "runtime/replay/replay_report.h"

namespace {

// Walks cJSON's linked member lists and judges one value at a time. The object check refuses
// duplicate keys, so a later lookup may take the first match as the only one. The typed readers
// build on that lookup: an absent member comes back null and fails the same way as a wrong type. A
// failure goes into the session's receipt, where a later one replaces an earlier one.
bool key_listed(const char *key, const char *const *keys, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (strcmp(key, keys[i]) == 0) return true;
    }
    return false;
}

// True when a member before `member` has the same key.
bool key_seen_before(const cJSON *first, const cJSON *member) {
    // The walk ends at `member` itself, so `member` must belong to the list that starts at
    // `first`, and its key must not be null. For keys a, b, a the third member meets the first and
    // gives true.
    for (const cJSON *earlier = first; earlier != member; earlier = earlier->next) {
        if (earlier->string != nullptr && strcmp(earlier->string, member->string) == 0) return true;
    }
    return false;
}

}  // namespace

const cJSON *replay_member(const cJSON *object, const char *key) {
    // A null object gives null, so a lookup in a member that was itself absent needs no check
    // between.
    if (object == nullptr) return nullptr;
    for (const cJSON *member = object->child; member != nullptr; member = member->next) {
        if (member->string != nullptr && strcmp(member->string, key) == 0) return member;
    }
    return nullptr;
}

// `array` must not be null; an empty array has no child and gives 0.
uint64_t replay_array_length(const cJSON *array) {
    uint64_t count = 0;
    for (const cJSON *item = array->child; item != nullptr; item = item->next) count++;
    return count;
}

int32_t replay_check_object_fields(ReplaySession *session, const cJSON *value, const char *const *required,
                                   size_t required_count, const char *const *optional, size_t optional_count) {
    if (value == nullptr || !cJSON_IsObject(value)) {
        return replay_fail(session, REPLAY_MALFORMED, "invalid_object", "replay value must be an object");
    }
    for (const cJSON *member = value->child; member != nullptr; member = member->next) {
        if (member->string == nullptr) {
            return replay_fail(session, REPLAY_MALFORMED, "invalid_key", "replay object has a missing key");
        }
        // A listed key is refused at its second occurrence; an unlisted one is refused below at
        // its first, before a repeat is reached.
        if (key_seen_before(value->child, member)) {
            return replay_fail(session, REPLAY_DUPLICATE, "duplicate_field",
                               "replay object contains duplicate field '%s'", member->string);
        }
        // A null list is fine with a count of 0, as the search then reads nothing from it.
        if (!key_listed(member->string, required, required_count) &&
            !key_listed(member->string, optional, optional_count)) {
            return replay_fail(session, REPLAY_UNKNOWN, "unknown_field", "replay object contains unknown field '%s'",
                               member->string);
        }
    }
    // Runs after the member walk, so an object with both an unknown and a missing field reports
    // the unknown one.
    for (size_t i = 0; i < required_count; i++) {
        if (replay_member(value, required[i]) == nullptr) {
            return replay_fail(session, REPLAY_MALFORMED, "missing_field", "replay object is missing field '%s'",
                               required[i]);
        }
    }
    return 0;
}

const cJSON *replay_read_integer(ReplaySession *session, const cJSON *object, const char *key, uint64_t min,
                                 uint64_t max, uint64_t *out) {
    const cJSON *member = replay_member(object, key);
    if (member != nullptr && cJSON_IsNumber(member)) {
        double value = member->valuedouble;
        // The bounds are tested before the cast below, because converting a double outside the
        // range of uint64_t is undefined. An overflowing number such as 1e999 is stopped by the
        // finite test.
        bool fits = std::isfinite(value) && value >= static_cast<double>(min) && value <= static_cast<double>(max);
        // With bounds 1 to 10, 2.5 fits but floors to 2 and is refused.
        if (fits && std::floor(value) == value) {
            *out = static_cast<uint64_t>(value);
            return member;
        }
    }
    replay_fail(session, REPLAY_MALFORMED, "invalid_integer", "replay field '%s' is outside its integer bounds", key);
    return nullptr;
}

const char *replay_read_bounded_text(ReplaySession *session, const cJSON *object, const char *key) {
    const cJSON *member = replay_member(object, key);
    if (member != nullptr && cJSON_IsString(member) && member->valuestring != nullptr) {
        // Looks at no more than 4,097 bytes: that result means too long, whatever the full length,
        // and 0 means empty.
        size_t length = strnlen(member->valuestring, kReplayTextMax + 1);
        if (length >= 1 && length <= kReplayTextMax) return member->valuestring;
    }
    replay_fail(session, REPLAY_MALFORMED, "invalid_text", "replay field '%s' is not bounded text", key);
    return nullptr;
}

bool replay_is_hash_text(const char *text) {
    if (text == nullptr) return false;
    size_t i = 0;
    for (; i < 64; i++) {
        char c = text[i];
        // A terminator among the first 64 characters fails here too, so short text is not read
        // past its end.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return text[i] == '\0';
}

int32_t replay_check_hash_text(ReplaySession *session, const cJSON *object, const char *key, const char **out) {
    const char *text = replay_read_bounded_text(session, object, key);
    if (text == nullptr || !replay_is_hash_text(text)) {
        // Replaces the failure the bounded read may have recorded, so the receipt says
        // invalid_hash in both cases.
        replay_fail(session, REPLAY_MALFORMED, "invalid_hash", "replay field '%s' is not lowercase 64-hex", key);
        return 0;
    }
    *out = text;
    return 1;
}

int32_t replay_check_array_bound(const cJSON *value, uint64_t max) {
    if (value == nullptr || !cJSON_IsArray(value)) return 0;
    uint64_t count = 0;
    for (const cJSON *item = value->child; item != nullptr; item = item->next) {
        // Stops at the first element over the bound: with `max` 2 the third returns 0, and the
        // rest are not walked.
        if (++count > max) return 0;
    }
    return 1;
}
