// The state descriptor check: run once per load, before the document is
// parsed, in one pass over the entries.
#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"
#include "runtime/replay/state_hash.h"
#include "runtime/replay/state_types.h"

namespace {

// In a descriptor that passes, byte_size fits an int32_t, which replay_live_state_hash relies on
// when it narrows the size for the snapshot write.
constexpr uint64_t kByteSizeMax = 268435456;
constexpr uint64_t kEntryCountMax = 1000000;
// Widths go up to 8, so one entry adds at most 8,000,000 bytes and the 64-bit running total cannot
// wrap.
constexpr uint64_t kElementCountMax = 1000000;

// Where the walk over the entries stands.
struct DescriptorWalk {
    // Bytes covered by the entries accepted so far, which is also the offset the next entry must
    // have.
    uint64_t total;
    const char *previous_scalar_path;
    // Null until the first collection; once set, any further scalar is out of order.
    const StateDescriptorEntry *previous_collection;
};

// Passes `message` on as the format and the zero-based entry number as its argument; the two
// sorting messages have no %zu and leave the number unused. The 0 lets callers return the result
// directly.
int32_t reject(ReplaySession *session, const char *message, size_t entry) {
    replay_fail(session, REPLAY_MALFORMED, "invalid_state_descriptor", message, entry);
    return 0;
}

bool text_length_within(const char *text, size_t min, size_t max) {
    if (text == nullptr) return false;
    // Looking at max + 1 bytes is enough to tell a text that is too long from one of exactly max,
    // without walking to its end.
    size_t length = strnlen(text, max + 1);
    return length >= min && length <= max;
}

bool entry_texts_valid(const StateDescriptorEntry *entry) {
    // These null tests must come first, since strcmp reads `kind` just below and later steps
    // compare the other texts.
    if (entry->kind == nullptr || entry->path == nullptr || entry->field == nullptr || entry->type == nullptr) {
        return false;
    }
    bool known_kind = strcmp(entry->kind, "scalar") == 0 || strcmp(entry->kind, "collection") == 0;
    return known_kind && text_length_within(entry->path, 1, kReplayTextMax) &&
           text_length_within(entry->field, 0, kReplayTextMax) && text_length_within(entry->type, 1, kReplayTextMax);
}

// The ordering rules of one entry; a message when they fail, else null.
const char *order_fault(DescriptorWalk *walk, const StateDescriptorEntry *entry) {
    if (strcmp(entry->kind, "scalar") == 0) {
        // The state hash names a scalar by its path alone, so a field or a second element would
        // have no place in the name.
        if (entry->field[0] != '\0' || entry->count != 1)
            return "replay state descriptor entry %zu has invalid width or count";
        // The <= refuses a repeated path as well as a descending one.
        if (walk->previous_collection != nullptr ||
            (walk->previous_scalar_path != nullptr && strcmp(entry->path, walk->previous_scalar_path) <= 0)) {
            return "replay scalar descriptor entries are not sorted";
        }
        walk->previous_scalar_path = entry->path;
        return nullptr;
    }
    const StateDescriptorEntry *previous = walk->previous_collection;
    if (previous != nullptr) {
        int by_path = strcmp(entry->path, previous->path);
        // After ("a", "y"), the entry ("b", "") is accepted, while ("a", "x") and a second ("a",
        // "y") are refused.
        if (by_path < 0 || (by_path == 0 && strcmp(entry->field, previous->field) <= 0)) {
            return "replay collection descriptor fields are not sorted";
        }
    }
    walk->previous_collection = entry;
    return nullptr;
}

// Steps 3.1 to 3.7 for entry `number`.
int32_t check_entry(ReplaySession *session, DescriptorWalk *walk, const StateDescriptorEntry *entry, size_t number,
                    uint64_t byte_size) {
    if (!entry_texts_valid(entry)) return reject(session, "replay state descriptor entry %zu is invalid", number);
    const StateType *type = state_type_named(entry->type);
    if (type == nullptr) return reject(session, "replay state descriptor entry %zu has unsupported type", number);
    if (entry->width != type->width) {
        return reject(session, "replay state descriptor entry %zu has invalid width or count", number);
    }
    const char *fault = order_fault(walk, entry);
    if (fault != nullptr) return reject(session, fault, number);
    // With an i32 scalar at offset 0, the next entry must start at 4; if that is an f64 collection
    // of 3, the total becomes 28. The count is bounded here, before it is multiplied. A collection
    // with count 0 passes and leaves the total as it was.
    if (entry->offset != walk->total || entry->count > kElementCountMax) {
        return reject(session, "replay state descriptor entry %zu is not contiguous", number);
    }
    walk->total += entry->width * entry->count;
    if (walk->total > byte_size)
        return reject(session, "replay state descriptor entry %zu exceeds required bytes", number);
    return 1;
}

}  // namespace

int32_t replay_check_state_descriptor(ReplaySession *session, const StateDescriptor *descriptor) {
    if (descriptor == nullptr || descriptor->byte_size > kByteSizeMax || descriptor->entry_count > kEntryCountMax ||
        (descriptor->entry_count != 0 && descriptor->entries == nullptr)) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_state_descriptor", "replay state descriptor is outside bounds");
        return 0;
    }
    DescriptorWalk walk = {};
    for (uint64_t i = 0; i < descriptor->entry_count; i++) {
        if (!check_entry(session, &walk, &descriptor->entries[i], i, descriptor->byte_size)) return 0;
    }
    // Only a shortfall can get here, as check_entry refuses an excess. Bytes no entry covers would
    // be left out of the hash, so a difference in them would go unnoticed.
    if (walk.total != descriptor->byte_size) {
        replay_fail(session, REPLAY_MALFORMED, "invalid_state_descriptor",
                    "replay state descriptor coverage differs from required bytes");
        return 0;
    }
    return 1;
}
