// The state hash: names and element bytes stream into SHA-256 straight from
// the descriptor's texts and the image; only the decimal index of a
// collection element is formatted, into a small scratch text.
#include "runtime/replay/state_hash.h"

#include <cstdio>
#include <cstring>

#include "runtime/replay/replay_report.h"
#include "runtime/replay/state_types.h"

namespace {

// Must stay an array: the absorb step takes its sizeof, 27 bytes with the NUL, where a pointer
// would give the pointer's own size.
const char kDomain[] = "talvex.simulation-state.v1";

// Absorbs the name of element `index` of `entry`, preceded by its length.
void absorb_element_name(Sha256Context *context, const StateDescriptorEntry *entry, bool scalar, uint64_t index,
                         size_t path_length, size_t field_length) {
    if (scalar) {
        sha256_update_u64(context, path_length);
        sha256_update(context, entry->path, path_length);
        return;
    }
    char digits[32];
    int digit_count = snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(index));
    // The length has to equal the bytes absorbed below. For path "units", index 12 and field "hp"
    // it is 5 + 1 + 2 + 2 + 2 = 12, the length of "units[12].hp".
    sha256_update_u64(context, path_length + 1 + static_cast<size_t>(digit_count) + 2 + field_length);
    sha256_update(context, entry->path, path_length);
    sha256_update(context, "[", 1);
    sha256_update(context, digits, static_cast<size_t>(digit_count));
    sha256_update(context, "].", 2);
    sha256_update(context, entry->field, field_length);
}

// Every element of one entry; false at a bool byte above 1.
bool absorb_entry(Sha256Context *context, const StateDescriptorEntry *entry, const uint8_t *image) {
    // Used without a null test, because the descriptor check has already refused unknown type
    // names.
    const StateType *type = state_type_named(entry->type);
    bool scalar = strcmp(entry->kind, "scalar") == 0;
    bool boolean = strcmp(entry->type, "bool") == 0;
    size_t path_length = strlen(entry->path);
    size_t field_length = strlen(entry->field);
    for (uint64_t i = 0; i < entry->count; i++) {
        const uint8_t *element = image + entry->offset + i * entry->width;
        absorb_element_name(context, entry, scalar, i, path_length, field_length);
        // By now the name is in the context, so after a false the digest is of no use and the
        // context must be dropped.
        if (boolean && element[0] > 1) return false;
        // The code separates types whose bytes agree: a zero i32 and a zero f32 are both four zero
        // bytes, but absorb 1 and 2 first.
        sha256_update(context, &type->hash_code, 1);
        // The raw image bytes count, not the value, so 0.0 and -0.0 in an f32 hash differently.
        sha256_update(context, element, entry->width);
    }
    return true;
}

}  // namespace

int32_t replay_state_hash_absorb(ReplaySession *session, const uint8_t *image, Sha256Context *context) {
    const StateDescriptor *descriptor = &session->descriptor;
    sha256_update(context, kDomain, sizeof kDomain);
    for (uint64_t e = 0; e < descriptor->entry_count; e++) {
        if (!absorb_entry(context, &descriptor->entries[e], image)) {
            replay_fail(session, REPLAY_STATE_MISMATCH, "invalid_state_value", "replay state bool is outside 0..1");
            return 0;
        }
    }
    return 1;
}

int32_t replay_state_hash(ReplaySession *session, const uint8_t *image, char text[kSha256TextBytes]) {
    Sha256Context context;
    sha256_init(&context);
    // Leaving here skips the final step and the hex text; the half-fed context simply ends with
    // this frame.
    if (!replay_state_hash_absorb(session, image, &context)) return 0;
    uint8_t digest[kSha256Bytes];
    sha256_final(&context, digest);
    sha256_to_hex(digest, text);
    return 1;
}

int32_t replay_live_state_hash(ReplaySession *session, uint8_t *buffer, char text[kSha256TextBytes]) {
    if (session->snapshot.write == nullptr) {
        replay_fail(session, REPLAY_NO_SNAPSHOT, "missing_snapshot_abi",
                    "replay state snapshot write operation is unavailable");
        return 0;
    }
    uint64_t size = session->descriptor.byte_size;
    // For an empty state replay_verify_tick passes a null buffer with size 0, and the operation
    // must then return 0.
    int32_t written = session->snapshot.write(session->snapshot.context, buffer, static_cast<int32_t>(size));
    // The count must match exactly. The buffer from replay_verify_tick is fresh from malloc, so
    // after a short write the hash would take in indeterminate bytes.
    if (written < 0 || static_cast<uint64_t>(written) != size) {
        replay_fail(session, REPLAY_STATE_MISMATCH, "state_bytes_mismatch", "replay state snapshot write returned %d",
                    written);
        return 0;
    }
    return replay_state_hash(session, buffer, text);
}
