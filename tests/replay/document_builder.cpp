/*
 * Turns a plan (identity, state descriptor, starting image, input lanes, script and tick count)
 * into a replay document as a cJSON tree, and prints such trees as text. build_document pads the
 * image and the lanes to full size once, then gives the same padded copies to the parts that need
 * them, so that values, state hash, initial input and segments agree. The script is run tick by
 * tick and only the changes of the lanes are written. Each helper returns a tree its caller owns
 * until it is added to a parent; the finished document is the caller's to delete.
 */
#include "document_builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/replay/replay_checkpoints.h"
#include "runtime/replay/state_hash.h"
#include "tools/replay_compatibility/compatibility_json.h"

namespace replay_test {

namespace {

// cJSON keeps numbers as doubles, so whole numbers are exact only up to 2^53; ticks, slots and
// 32-bit lane values must stay within that.
void add_number(cJSON *object, const char *key, double value) {
    cJSON_AddItemToObject(object, key, cJSON_CreateNumber(value));
}

// Pads to 64 digits, the length of a SHA-256 in hex, with one more byte for the terminating null:
// 300 gives 61 zeros and then 12c.
std::string hex_digits(uint64_t value) {
    char text[65];
    snprintf(text, sizeof text, "%064llx", static_cast<unsigned long long>(value));
    return text;
}

// Digits of an element's bytes, highest address first.
std::string bits_of(const uint8_t *element, uint8_t width) {
    std::string bits;
    char pair[3];
    // On a little-endian image this gives the value's usual digits: bytes 00 00 80 3f become
    // "3f800000". The index is signed so that the countdown can end at -1.
    for (int j = width - 1; j >= 0; j--) {
        snprintf(pair, sizeof pair, "%02x", element[j]);
        bits += pair;
    }
    return bits;
}

// Only a "collection" entry is located by field and index; for another kind the index passed in
// does not show.
cJSON *location_json(const StateDescriptorEntry &entry, uint64_t index) {
    cJSON *location = cJSON_CreateObject();
    cJSON_AddStringToObject(location, "kind", entry.kind);
    cJSON_AddStringToObject(location, "path", entry.path);
    if (strcmp(entry.kind, "collection") == 0) {
        cJSON_AddStringToObject(location, "field", entry.field);
        add_number(location, "index", static_cast<double>(index));
    }
    return location;
}

cJSON *value_entry_json(const StateDescriptorEntry &entry, uint64_t index, const uint8_t *element) {
    cJSON *value = cJSON_CreateObject();
    cJSON_AddStringToObject(value, "type_name", entry.type);
    cJSON_AddStringToObject(value, "bits", bits_of(element, entry.width).c_str());
    cJSON *item = cJSON_CreateObject();
    cJSON_AddItemToObject(item, "location", location_json(entry, index));
    cJSON_AddItemToObject(item, "value", value);
    return item;
}

// Tests bytes, not values: a float of -0.0 has its sign bit set and so counts as non-zero.
bool all_zero(const uint8_t *bytes, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// The changes from `before` to `after` of one kind, by rising slot.
template <typename T>
cJSON *changes_json(const std::vector<T> &before, const std::vector<T> &after, const char *value_key) {
    cJSON *changes = cJSON_CreateArray();
    // Both lists need the same length, since the slots of `after` also index `before`.
    for (size_t slot = 0; slot < after.size(); slot++) {
        if (before[slot] == after[slot]) continue;
        cJSON *change = cJSON_CreateObject();
        add_number(change, "slot", static_cast<double>(slot));
        add_number(change, value_key, static_cast<double>(after[slot]));
        cJSON_AddItemToArray(changes, change);
    }
    return changes;
}

cJSON *segment_json(uint64_t gap, uint64_t run, const LaneValues &before, const LaneValues &after) {
    cJSON *segment = cJSON_CreateObject();
    add_number(segment, "tick_gap", static_cast<double>(gap));
    add_number(segment, "run_ticks", static_cast<double>(run));
    cJSON_AddItemToObject(segment, "i32_changes", changes_json(before.i32, after.i32, "value"));
    // The f32 lanes hold raw bit patterns, so floats are compared and written as integers: 100.0
    // is written as 1120403456.
    cJSON_AddItemToObject(segment, "f32_changes", changes_json(before.f32, after.f32, "bits"));
    return segment;
}

cJSON *producer_json(void) {
    cJSON *producer = cJSON_CreateObject();
    cJSON_AddStringToObject(producer, "target", "replay document builder");
    cJSON_AddStringToObject(producer, "runtime_sha256", hex_digits(0xb0b).c_str());
    return producer;
}

}  // namespace

// Hashes through the runtime's own replay_state_hash, with a fresh session that is given nothing
// but the descriptor.
std::string state_hash_of(const StateDescriptor *descriptor, const std::vector<uint8_t> &image) {
    ReplaySession session;
    replay_init(&session);
    session.descriptor = *descriptor;
    char text[kSha256TextBytes] = {};
    replay_state_hash(&session, image.data(), text);
    return text;
}

cJSON *initial_state_json(const StateDescriptor *descriptor, const std::vector<uint8_t> &image) {
    cJSON *values = cJSON_CreateArray();
    for (uint64_t e = 0; e < descriptor->entry_count; e++) {
        const StateDescriptorEntry &entry = descriptor->entries[e];
        for (uint64_t i = 0; i < entry.count; i++) {
            const uint8_t *element = image.data() + entry.offset + i * entry.width;
            // Zero elements are left out, so an element missing from "values" means zero. The hash
            // below is still taken from the whole image.
            if (!all_zero(element, entry.width)) cJSON_AddItemToArray(values, value_entry_json(entry, i, element));
        }
    }
    cJSON *state = cJSON_CreateObject();
    cJSON_AddItemToObject(state, "values", values);
    cJSON_AddStringToObject(state, "state_sha256", state_hash_of(descriptor, image).c_str());
    return state;
}

// Lists every lane in slot order, zeros included, because the segments give only changes from
// these values.
cJSON *initial_input_json(const LaneValues &lanes) {
    cJSON *input = cJSON_CreateObject();
    cJSON *i32_values = cJSON_AddArrayToObject(input, "i32_values");
    for (int32_t value : lanes.i32) cJSON_AddItemToArray(i32_values, cJSON_CreateNumber(value));
    cJSON *f32_bits = cJSON_AddArrayToObject(input, "f32_bits");
    for (uint32_t bits : lanes.f32) cJSON_AddItemToArray(f32_bits, cJSON_CreateNumber(bits));
    return input;
}

// One segment per tick whose lanes change: the ticks since the previous
// segment as its gap and a run of one tick; the first starts at tick 1 and
// the last runs on to the end.
cJSON *segments_json(const LaneValues &initial, uint64_t total_ticks, const LaneScript &script) {
    cJSON *segments = cJSON_CreateArray();
    LaneValues current = initial;
    LaneValues before_segment = initial;
    uint64_t covered = 0;  // ticks covered by the finished segments
    uint64_t start = 1;    // first tick of the open segment's run
    for (uint64_t tick = 1; tick <= total_ticks; tick++) {
        // The script starts from the previous tick's values, so it sets just the lanes that move
        // and must keep the list sizes. It is called once per tick, in rising order; with no
        // script the lanes stay constant.
        LaneValues next = current;
        if (script) script(tick, next);
        bool changed = next.i32 != current.i32 || next.f32 != current.f32;
        // Tick 1 has no earlier segment to close, so its changes go into the first one, which
        // begins there even if nothing changed.
        if (tick > 1 && changed) {
            // Closes the open segment before `current` takes the new values, as it still holds
            // those set at `start`. With changes at ticks 1, 50 and 100, tick 50 writes gap 0, run
            // 1; tick 100 writes gap 50 - 1 - 1 = 48, run 1.
            cJSON_AddItemToArray(segments, segment_json(start - covered - 1, 1, before_segment, current));
            covered = start;
            before_segment = current;
            start = tick;
        }
        current = next;
    }
    // The gaps and runs add up to total_ticks. If the last changes came at 500 and 550 of 580
    // ticks, this writes gap 49 and run 31.
    cJSON_AddItemToArray(segments, segment_json(start - covered - 1, total_ticks - start + 1, before_segment, current));
    return segments;
}

cJSON *hash_point_json(uint64_t tick, const std::string &hash) {
    cJSON *point = cJSON_CreateObject();
    add_number(point, "tick", static_cast<double>(tick));
    cJSON_AddStringToObject(point, "state_sha256", hash.c_str());
    return point;
}

cJSON *checkpoints_json(uint64_t total_ticks, const HashSource &hashes) {
    cJSON *checkpoints = cJSON_CreateArray();
    // A total that is a multiple of the interval gets a checkpoint as well as the final state, so
    // `hashes` is asked twice for that tick and must answer alike. A total below the interval
    // gives an empty array.
    for (uint64_t tick = kReplayCheckpointInterval; tick <= total_ticks; tick += kReplayCheckpointInterval) {
        cJSON_AddItemToArray(checkpoints, hash_point_json(tick, hashes(tick)));
    }
    return checkpoints;
}

// Fits the lanes to the identity's counts: short lists are filled with zeros, longer ones cut.
LaneValues full_lanes(const DocumentPlan &plan) {
    LaneValues lanes = plan.initial_input;
    lanes.i32.resize(plan.identity->observed_i32_count, 0);
    lanes.f32.resize(plan.identity->observed_f32_count, 0);
    return lanes;
}

cJSON *build_document(const DocumentPlan &plan) {
    // Without a hash source the tick number itself is written as the hash, so each tick's differs:
    // tick 600 ends in 258.
    HashSource hashes = plan.hash_source ? plan.hash_source : [](uint64_t tick) { return hex_digits(tick); };
    std::vector<uint8_t> image = plan.initial_image;
    // Hashing and listing read as far as the descriptor reaches, so a short or empty plan image
    // must be filled up first.
    image.resize(plan.descriptor->byte_size, 0);
    LaneValues lanes = full_lanes(plan);

    cJSON *document = cJSON_CreateObject();
    add_number(document, "schema_version", 3);
    cJSON *identity = cJSON_AddObjectToObject(document, "identity");
    cJSON_AddItemToObject(identity, "compatibility", compatibility_json(plan.identity));
    cJSON_AddItemToObject(identity, "producer", producer_json());
    cJSON_AddItemToObject(document, "initial_state", initial_state_json(plan.descriptor, image));
    cJSON_AddItemToObject(document, "initial_input", initial_input_json(lanes));
    cJSON_AddItemToObject(document, "segments", segments_json(lanes, plan.total_ticks, plan.script));
    cJSON_AddItemToObject(document, "checkpoints", checkpoints_json(plan.total_ticks, hashes));
    add_number(document, "total_ticks", static_cast<double>(plan.total_ticks));
    cJSON_AddItemToObject(document, "final_state", hash_point_json(plan.total_ticks, hashes(plan.total_ticks)));
    return document;
}

// Element `index` of the entry at `path` (and `field`) set to `bytes`.
static void set_element(const StateDescriptor *descriptor, std::vector<uint8_t> &image, const char *path,
                        const char *field, uint64_t index, std::vector<uint8_t> bytes) {
    for (uint64_t e = 0; e < descriptor->entry_count; e++) {
        const StateDescriptorEntry &entry = descriptor->entries[e];
        if (strcmp(entry.path, path) == 0 && strcmp(entry.field, field) == 0) {
            // The first matching entry is used. `index` must be below its count, and `bytes` must
            // be one whole element in memory order.
            memcpy(image.data() + entry.offset + index * entry.width, bytes.data(), bytes.size());
            return;
        }
    }
    abort();  // the default plan names only entries of the packaged descriptor
}

// The plan keeps both pointers, so identity and descriptor must outlive it.
DocumentPlan default_plan(const PackagedIdentity *identity, const StateDescriptor *descriptor) {
    DocumentPlan plan = {};
    plan.identity = identity;
    plan.descriptor = descriptor;
    plan.initial_image.assign(descriptor->byte_size, 0);
    if (descriptor->entry_count > 0) {
        set_element(descriptor, plan.initial_image, "app.checkers_selected_from", "", 0, {7, 0, 0, 0});
        set_element(descriptor, plan.initial_image, "session.seats", "assigned", 3, {1});
        // The bytes of 1.0f, lowest first; they appear in the document as "3f800000".
        set_element(descriptor, plan.initial_image, "rally_scene_camera.origin_x", "", 0, {0, 0, 0x80, 0x3f});
    }
    // Needs plan.identity set already, and gives the lanes their full size before the size checks
    // below.
    plan.initial_input = full_lanes(plan);
    if (!plan.initial_input.i32.empty()) plan.initial_input.i32[0] = 16;               // time_ms
    if (plan.initial_input.f32.size() > 49) plan.initial_input.f32[49] = 0x3f800000u;  // raster scale 1.0
    plan.total_ticks = 600;
    // The clock lane moves every 50 ticks; keys[10] goes down at tick 120 and
    // up at 300; the pointer's x moves at tick 1.
    plan.script = [](uint64_t tick, LaneValues &lanes) {
        // The lane stays at 16 until tick 50 sets it to 800; tick 100 sets it to 1600.
        if (!lanes.i32.empty() && tick % 50 == 0) lanes.i32[0] = static_cast<int32_t>(16 * tick);
        // Tick 120 changes this lane alone, while at 300 the clock moves too, so one segment
        // carries both changes.
        if (lanes.i32.size() > 30 && (tick == 120 || tick == 300)) lanes.i32[30] = tick == 120 ? 1 : 0;
        if (!lanes.f32.empty() && tick == 1) lanes.f32[0] = 0x42c80000u;  // 100.0
    };
    return plan;
}

std::string print_json(const cJSON *item) {
    char *text = cJSON_PrintUnformatted(item);
    std::string out = text != nullptr ? text : "";
    // cJSON allocates the text with malloc unless other hooks are set, and free accepts the null
    // of a failed print, which returns an empty string.
    free(text);
    return out;
}

// Works on the text without parsing it, so `member` may repeat a key the object already has.
// {"b":2} with "a":1 becomes {"a":1,"b":2}; the added comma needs an object with at least one
// member.
std::string with_leading_member(const std::string &text, const std::string &member) {
    size_t brace = text.find('{');
    return text.substr(0, brace + 1) + member + "," + text.substr(brace + 1);
}

// The bytes carry no terminating null.
std::vector<uint8_t> bytes_of(const std::string &text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string default_document_text(const PackagedIdentity *identity, const StateDescriptor *descriptor) {
    cJSON *document = build_document(default_plan(identity, descriptor));
    std::string text = print_json(document);
    // The text is a copy of its own, so the tree can go before it is returned.
    cJSON_Delete(document);
    return text;
}

}  // namespace replay_test
