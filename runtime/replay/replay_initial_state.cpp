// Starting a replay: the recorded initial state is built as a whole image
// from zero bytes and the listed values, never from the live state, so every
// element the list leaves out is zero after the restore. The image is proved
// against the recorded hash before the guest is touched, and the live state
// is proved again after the restore.
#include "runtime/replay/replay_initial_state.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"
#include "runtime/replay/state_hash.h"

namespace {

constexpr uint64_t kIndexMax = 999999;

const char *const kValueEntryKeys[] = {"location", "value"};
const char *const kScalarLocationKeys[] = {"kind", "path"};
const char *const kCollectionLocationKeys[] = {"kind", "path", "field", "index"};
const char *const kValueKeys[] = {"type_name", "bits"};

// Where one listed value lies: a scalar (field "" and index 0) or element
// `index` of a collection.
struct Location {
    bool scalar;
    const char *path;
    const char *field;
    uint64_t index;
};

// The last value placed, for the canonical order of the list.
struct Previous {
    bool any;
    uint64_t position;
    uint64_t index;
};

bool fail(ReplaySession *session, int32_t status, const char *code, const char *message) {
    replay_fail(session, status, code, "%s", message);
    return false;
}

// Like the bounded-text rule, but the empty text passes: a plain array's
// field is "".
const char *read_field_text(ReplaySession *session, const cJSON *location) {
    const cJSON *member = replay_member(location, "field");
    if (member != nullptr && cJSON_IsString(member) && member->valuestring != nullptr &&
        strnlen(member->valuestring, kReplayTextMax + 1) <= kReplayTextMax) {
        return member->valuestring;
    }
    replay_fail(session, REPLAY_MALFORMED, "invalid_text", "replay field '%s' is not bounded text", "field");
    return nullptr;
}

// The kind first, before any other test of the location; then its keys and
// members. A collection's path, field and index are all read, so the report
// of the last bad one stands.
bool read_location(ReplaySession *session, const cJSON *location, Location *out) {
    const cJSON *kind = cJSON_IsObject(location) ? replay_member(location, "kind") : nullptr;
    if (kind == nullptr || !cJSON_IsString(kind) || kind->valuestring == nullptr) {
        return fail(session, REPLAY_STATE_MISMATCH, "invalid_initial_state",
                    "replay initial state location kind is invalid");
    }
    out->scalar = strcmp(kind->valuestring, "scalar") == 0;
    if (!out->scalar && strcmp(kind->valuestring, "collection") != 0) {
        return fail(session, REPLAY_STATE_MISMATCH, "invalid_initial_state",
                    "replay initial state location kind is unknown");
    }
    if (out->scalar) {
        if (replay_check_object_fields(session, location, kScalarLocationKeys, 2, nullptr, 0) != 0) return false;
        out->path = replay_read_bounded_text(session, location, "path");
        out->field = "";
        out->index = 0;
        return out->path != nullptr;
    }
    if (replay_check_object_fields(session, location, kCollectionLocationKeys, 4, nullptr, 0) != 0) return false;
    out->path = replay_read_bounded_text(session, location, "path");
    out->field = read_field_text(session, location);
    bool index_read = replay_read_integer(session, location, "index", 0, kIndexMax, &out->index) != nullptr;
    return out->path != nullptr && out->field != nullptr && index_read;
}

bool entry_named(const StateDescriptorEntry &entry, const Location &location) {
    return strcmp(entry.kind, location.scalar ? "scalar" : "collection") == 0 &&
           strcmp(entry.path, location.path) == 0 && strcmp(entry.field, location.field) == 0;
}

// The position of the entry the location names, or entry_count. The
// descriptor names each (kind, path, field) once, and a canonical list runs
// in descriptor order, so the search starts at the previous value's entry
// and only a misplaced value costs a search from the start.
uint64_t find_entry(const StateDescriptor *descriptor, const Location &location, uint64_t from) {
    for (uint64_t e = from; e < descriptor->entry_count; e++) {
        if (entry_named(descriptor->entries[e], location)) return e;
    }
    for (uint64_t e = 0; e < from && e < descriptor->entry_count; e++) {
        if (entry_named(descriptor->entries[e], location)) return e;
    }
    return descriptor->entry_count;
}

bool all_zero(const uint8_t *bytes, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// The value of 0-9 or a-f, else -1.
int lower_hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Step 4 for one element of `values`: checked, resolved and decoded into
// the image at its place.
bool place_value(ReplaySession *session, const cJSON *item, uint8_t *image, Previous *previous) {
    if (replay_check_object_fields(session, item, kValueEntryKeys, 2, nullptr, 0) != 0) return false;
    Location location = {};
    if (!read_location(session, replay_member(item, "location"), &location)) return false;
    const StateDescriptor *descriptor = &session->descriptor;
    uint64_t position = find_entry(descriptor, location, previous->any ? previous->position : 0);
    if (position == descriptor->entry_count || location.index >= descriptor->entries[position].count) {
        return fail(session, REPLAY_STATE_MISMATCH, "state_location_mismatch",
                    "replay initial state location is absent or out of bounds");
    }
    if (previous->any &&
        (position < previous->position || (position == previous->position && location.index <= previous->index))) {
        return fail(session, REPLAY_STATE_MISMATCH, "noncanonical_initial_state",
                    "replay initial state locations must be strictly ordered and unique");
    }
    *previous = {true, position, location.index};
    const StateDescriptorEntry &entry = descriptor->entries[position];
    uint8_t *slot = image + entry.offset + location.index * entry.width;
    if (!replay_check_initial_scalar(session, replay_member(item, "value"), entry.type, slot, entry.width)) {
        return false;
    }
    if (all_zero(slot, entry.width)) {
        return fail(session, REPLAY_STATE_MISMATCH, "noncanonical_initial_state",
                    "replay initial state must omit default values");
    }
    return true;
}

// Steps 4 and 5: the listed values into the zeroed image, then its hash
// against the recorded one. The guest is not touched.
bool build_image(ReplaySession *session, uint8_t *image, const char *expected) {
    const cJSON *values = replay_member(session->initial_state, "values");
    Previous previous = {};
    for (const cJSON *item = values->child; item != nullptr; item = item->next) {
        if (!place_value(session, item, image, &previous)) return false;
    }
    char text[kSha256TextBytes];
    if (!replay_state_hash(session, image, text)) return false;
    if (strcmp(text, expected) != 0) {
        return fail(session, REPLAY_STATE_MISMATCH, "state_mismatch", "replay initial state hash differs");
    }
    return true;
}

// Steps 6 and 7: the image into the guest, then the live state written back
// into the same buffer and proved.
bool restore_image(ReplaySession *session, uint8_t *image, int32_t size, const char *expected) {
    const ReplaySnapshotAbi *snapshot = &session->snapshot;
    int32_t restored = snapshot->restore(snapshot->context, image, size);
    if (restored != size) {
        replay_fail(session, REPLAY_STATE_MISMATCH, "state_bytes_mismatch", "replay state snapshot restore returned %d",
                    restored);
        return false;
    }
    char text[kSha256TextBytes];
    if (!replay_live_state_hash(session, image, text)) return false;
    if (strcmp(text, expected) != 0) {
        return fail(session, REPLAY_STATE_MISMATCH, "state_mismatch", "replay restored initial state hash differs");
    }
    return true;
}

}  // namespace

bool replay_check_initial_scalar(ReplaySession *session, const cJSON *value, const char *type, uint8_t *slot,
                                 size_t width) {
    if (replay_check_object_fields(session, value, kValueKeys, 2, nullptr, 0) != 0) return false;
    const cJSON *type_name = replay_member(value, "type_name");
    const cJSON *bits = replay_member(value, "bits");
    bool texts = cJSON_IsString(type_name) && type_name->valuestring != nullptr && cJSON_IsString(bits) &&
                 bits->valuestring != nullptr;
    size_t type_length = texts ? strnlen(type_name->valuestring, kReplayTextMax + 1) : 0;
    size_t bits_length = texts ? strnlen(bits->valuestring, kReplayTextMax + 1) : 0;
    if (!texts || type_length < 1 || type_length > kReplayTextMax || bits_length < 1 || bits_length > kReplayTextMax ||
        strcmp(type_name->valuestring, type) != 0 || bits_length != 2 * width) {
        return fail(session, REPLAY_STATE_MISMATCH, "state_type_mismatch",
                    "replay initial state scalar type or width differs from descriptor");
    }
    const char *digits = bits->valuestring;
    for (size_t i = 0; i < bits_length; i++) {
        if (lower_hex_digit(digits[i]) < 0) {
            return fail(session, REPLAY_STATE_MISMATCH, "state_type_mismatch",
                        "replay initial state scalar bits are not lowercase hexadecimal");
        }
    }
    // The text runs from the highest address down: byte j is the pair at
    // 2 * (width - 1 - j), high nibble first.
    for (size_t j = 0; j < width; j++) {
        const char *pair = digits + 2 * (width - 1 - j);
        slot[j] = static_cast<uint8_t>(lower_hex_digit(pair[0]) * 16 + lower_hex_digit(pair[1]));
    }
    if (strcmp(type, "bool") == 0 && slot[0] > 1) {
        return fail(session, REPLAY_STATE_MISMATCH, "invalid_state_value", "replay initial state bool is outside 0..1");
    }
    return true;
}

bool replay_apply_initial_state(ReplaySession *session) {
    const ReplaySnapshotAbi *snapshot = &session->snapshot;
    if (snapshot->size == nullptr || snapshot->write == nullptr || snapshot->restore == nullptr) {
        return fail(session, REPLAY_NO_SNAPSHOT, "missing_snapshot_abi",
                    "replay requires size, write, and restore state snapshot operations");
    }
    int32_t size = snapshot->size(snapshot->context);
    if (size < 0 || static_cast<uint64_t>(size) != session->descriptor.byte_size) {
        replay_fail(session, REPLAY_STATE_MISMATCH, "state_bytes_mismatch",
                    "replay state snapshot size %d differs from descriptor", size);
        return false;
    }
    uint8_t *image = nullptr;
    if (size > 0) {
        image = static_cast<uint8_t *>(calloc(static_cast<size_t>(size), 1));
        if (image == nullptr) {
            return fail(session, REPLAY_BOUND, "allocation_failed", "replay state snapshot allocation failed");
        }
    }
    const char *expected = replay_member(session->initial_state, "state_sha256")->valuestring;
    bool proved = build_image(session, image, expected) && restore_image(session, image, size, expected);
    free(image);
    if (!proved) return false;
    session->started = 1;
    session->receipt.status = REPLAY_OK;
    session->receipt.tick = 0;
    session->receipt.verified = 1;
    return true;
}

int32_t replay_start(ReplaySession *session, const ReplaySnapshotAbi *snapshot) {
    if (session == nullptr || snapshot == nullptr || session->document == nullptr) return REPLAY_UNSERVED;
    const ReplaySnapshotAbi copy = *snapshot;  // the source may be the session's own field
    session->snapshot = copy;
    return replay_apply_initial_state(session) ? REPLAY_OK : session->receipt.status;
}
