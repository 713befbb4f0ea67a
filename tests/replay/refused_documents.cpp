/*
 * Builds a table of replay documents that must be refused, each with the result, code and
 * diagnostic expected for it, and the receipt text that goes with a row. Each row but the first
 * starts from one printed default document, which is either wrapped as raw text or parsed, changed
 * through the small cJSON helpers and printed again. The rows share that base text but not a cJSON
 * tree, so an edit in one cannot leak into another. receipt_lines then turns a row's code and
 * diagnostic into the two expected lines.
 */
#include "refused_documents.h"

#include <cjson/cJSON.h>

#include <functional>

#include "document_builder.h"

namespace replay_test {

namespace {

using Edit = std::function<void(cJSON *document)>;

// The base document, parsed, edited and printed again.
std::string edited(const std::string &base, const Edit &edit) {
    // A fresh tree for every edit, owned and deleted here. Values that an edit attaches to it are
    // freed with it, and values that an edit replaces are freed by cJSON at that moment.
    cJSON *document = cJSON_Parse(base.c_str());
    edit(document);
    std::string text = print_json(document);
    cJSON_Delete(document);
    return text;
}

// Case matters, so a key renamed to differ only by a capital is no longer found. The result is
// borrowed from the tree and is null when the key is absent.
cJSON *at(cJSON *object, const char *key) {
    return cJSON_GetObjectItemCaseSensitive(object, key);
}

cJSON *compatibility(cJSON *document) {
    return at(at(document, "identity"), "compatibility");
}

// Position in the observed_i32 list, counted from 0, not the host word index that the lane
// carries.
cJSON *lane(cJSON *document, int position) {
    return cJSON_GetArrayItem(at(compatibility(document), "observed_i32"), position);
}

// Positions count from 0, as in the expected reports: segment 1 is the second one.
cJSON *segment(cJSON *document, int position) {
    return cJSON_GetArrayItem(at(document, "segments"), position);
}

// The object takes ownership of `value`. This swaps an existing member and does not create an
// absent one, so rows that need a new member use the cJSON_Add calls instead.
void set(cJSON *object, const char *key, cJSON *value) {
    cJSON_ReplaceItemInObjectCaseSensitive(object, key, value);
}

// Replaces the member's value with `json` parsed.
void set_json(cJSON *object, const char *key, const char *json) {
    set(object, key, cJSON_Parse(json));
}

// The item is detached rather than deleted, so its value survives under the new key. It moves to
// the end of the object, so the printed member order changes as well.
void rename(cJSON *object, const char *from, const char *to) {
    cJSON *item = cJSON_DetachItemFromObjectCaseSensitive(object, from);
    cJSON_AddItemToObject(object, to, item);
}

// The same wording serves a value of the wrong type, a fraction and a number out of range:
// schema_version as 2, 3.5 or "3" all expect this text. It names only the member's own key, not
// the path to it.
std::string integer_fault(const char *key) {
    return std::string("replay field '") + key + "' is outside its integer bounds";
}

// Expected both for a member that is not a string and for an empty string, as the release_id and
// target rows show.
std::string text_fault(const char *key) {
    return std::string("replay field '") + key + "' is not bounded text";
}

// For a digest that may not be null; the optional asset digest has its own wording, written out in
// its row.
std::string hash_fault(const char *key) {
    return std::string("replay field '") + key + "' is not lowercase 64-hex";
}

}  // namespace

// The numeric results follow the kind of refusal: -4 for a duplicate field, -5 for an unknown
// field, -6 for an identity mismatch, -3 for lists over their bound and a segment running past the
// total, and -2 for the other rows. The edits rely on the default document's shape: 600 ticks, two
// checkpoints, at least two segments, and an identity observing at least 564 i32 lanes, since one
// row deletes the lane at position 563.
std::vector<RefusedDocument> refused_documents(const PackagedIdentity *identity, const StateDescriptor *descriptor) {
    // Rows about trailing bytes append to this text directly, because cJSON_Parse stops after the
    // first value and printing again would lose them. A form feed counts as trailing data since
    // JSON does not treat it as white space.
    const std::string base = default_document_text(identity, descriptor);
    // Spelled as the asset report prints it: the digest itself, or the word null when the package
    // has none.
    const std::string asset = identity->asset_manifest_sha256 != nullptr ? identity->asset_manifest_sha256 : "null";
    auto e = [&](const Edit &edit) { return edited(base, edit); };
    // Well formed as a digest, so the row using it passes the form check and is refused only when
    // compared with the packaged identity.
    const std::string other_hash(64, 'e');
    // Near values of one field can reach different checks. For host_i32_count, 5000 is outside the
    // field's own bounds, 100 is accepted as a count but leaves a lane index out of range, so the
    // report names index, and 1024 passes both and fails only against the packaged dimensions.
    std::vector<RefusedDocument> table = {
        // Parse and trailing bytes.
        {"whitespace_only", " \r\n\t", -2, "invalid_json", "replay JSON could not be parsed"},
        {"trailing_value", base + " {}", -2, "invalid_json", "replay JSON contains trailing data"},
        {"trailing_form_feed", base + "\f", -2, "invalid_json", "replay JSON contains trailing data"},
        // The top level.
        {"top_level_array", "[" + base + "]", -2, "invalid_object", "replay value must be an object"},
        {"duplicate_schema_version", with_leading_member(base, "\"schema_version\":3"), -4, "duplicate_field",
         "replay object contains duplicate field 'schema_version'"},
        {"capital_schema_version", e([](cJSON *d) { rename(d, "schema_version", "Schema_version"); }), -5,
         "unknown_field", "replay object contains unknown field 'Schema_version'"},
        {"no_identity_nor_final_state", e([](cJSON *d) {
             // Both members go, yet the report names only identity, which fixes the order in which
             // missing fields are found.
             cJSON_DeleteItemFromObjectCaseSensitive(d, "final_state");
             cJSON_DeleteItemFromObjectCaseSensitive(d, "identity");
         }),
         -2, "missing_field", "replay object is missing field 'identity'"},
        {"schema_version_2", e([](cJSON *d) { set_json(d, "schema_version", "2"); }), -2, "invalid_integer",
         integer_fault("schema_version")},
        {"schema_version_3_5", e([](cJSON *d) { set_json(d, "schema_version", "3.5"); }), -2, "invalid_integer",
         integer_fault("schema_version")},
        {"schema_version_string", e([](cJSON *d) { set_json(d, "schema_version", "\"3\""); }), -2, "invalid_integer",
         integer_fault("schema_version")},
        {"identity_third_member", e([](cJSON *d) { cJSON_AddNullToObject(at(d, "identity"), "signature"); }), -5,
         "unknown_field", "replay object contains unknown field 'signature'"},
        {"identity_array", e([](cJSON *d) { set_json(d, "identity", "[]"); }), -2, "invalid_object",
         "replay value must be an object"},
        // The compatibility object's form.
        {"version_and_release_not_text", e([](cJSON *d) {
             // Two faults at once: the expected report names release_id, so that member has to be
             // checked before the version.
             set_json(compatibility(d), "talvex_version", "1");
             set_json(compatibility(d), "release_id", "2");
         }),
         -2, "invalid_text", text_fault("release_id")},
        {"source_digest_upper_case", e([&](cJSON *d) {
             // The right length and valid hex digits, so only the letter case is wrong.
             set_json(compatibility(d), "source_sha256", ("\"" + std::string(64, 'A') + "\"").c_str());
         }),
         -2, "invalid_hash", hash_fault("source_sha256")},
        {"host_i32_count_5000", e([](cJSON *d) { set_json(compatibility(d), "host_i32_count", "5000"); }), -2,
         "invalid_integer", integer_fault("host_i32_count")},
        {"asset_digest_upper_case", e([&](cJSON *d) {
             // This field may also be null, hence a message different from the one hash_fault
             // builds.
             set_json(compatibility(d), "asset_manifest_sha256", ("\"" + std::string(64, 'F') + "\"").c_str());
         }),
         -2, "invalid_hash", "replay optional field 'asset_manifest_sha256' is not lowercase 64-hex or null"},
        {"controller_schema_0",
         e([](cJSON *d) { cJSON_AddNumberToObject(compatibility(d), "controller_schema_version", 0); }), -2,
         "invalid_integer", integer_fault("controller_schema_version")},
        {"hash_scope_capital",
         e([](cJSON *d) { set_json(compatibility(d), "hash_scope", "\"Simulation_after_tick\""); }), -2,
         "invalid_hash_scope", "replay hash_scope must be simulation_after_tick"},
        // The lane lists.
        {"lanes_not_array", e([](cJSON *d) { set_json(compatibility(d), "observed_i32", "{}"); }), -2,
         "invalid_descriptor", "replay descriptor 'observed_i32' is not bounded"},
        {"lane_missing", e([](cJSON *d) { cJSON_DeleteItemFromArray(at(compatibility(d), "observed_i32"), 563); }), -6,
         "identity_mismatch", "replay descriptor 'observed_i32' count differs from packaged identity"},
        {"lanes_swapped", e([](cJSON *d) {
             cJSON *lanes = at(compatibility(d), "observed_i32");
             // Detaching keeps the lane alive, and inserting it hands ownership back to the array.
             // Each lane stays valid by itself; only the order 1, 0, 2 is wrong.
             cJSON *second = cJSON_DetachItemFromArray(lanes, 1);
             cJSON_InsertItemInArray(lanes, 0, second);
         }),
         -2, "noncanonical_descriptor", "replay descriptor 'observed_i32' is not sorted and canonical"},
        {"lane_family_differs", e([](cJSON *d) { set_json(lane(d, 40), "family", "\"pointer\""); }), -6,
         "identity_mismatch", "replay descriptor 'observed_i32' differs from packaged identity"},
        {"lane_fifth_member", e([](cJSON *d) { cJSON_AddTrueToObject(lane(d, 0), "wide"); }), -5, "unknown_field",
         "replay object contains unknown field 'wide'"},
        {"host_i32_count_100", e([](cJSON *d) { set_json(compatibility(d), "host_i32_count", "100"); }), -2,
         "invalid_integer", integer_fault("index")},
        // The comparison with the packaged identity.
        {"talvex_version_differs", e([](cJSON *d) { set_json(compatibility(d), "talvex_version", "\"9.9.9\""); }), -6,
         "identity_mismatch", "portable replay compatibility differs at field 0"},
        {"input_usage_differs",
         e([&](cJSON *d) { set_json(compatibility(d), "input_usage_sha256", ("\"" + other_hash + "\"").c_str()); }), -6,
         "identity_mismatch", "portable replay compatibility differs at field 5"},
        {"determinism_profile_differs",
         e([](cJSON *d) { set_json(compatibility(d), "determinism_profile", "\"wall_clock\""); }), -6,
         "identity_mismatch", "portable replay compatibility differs at field 7"},
        {"asset_identity_null", e([](cJSON *d) { set_json(compatibility(d), "asset_manifest_sha256", "null"); }), -6,
         "identity_mismatch", "portable replay asset identity differs (package " + asset + ", recording null)"},
        {"controller_schema_1",
         e([](cJSON *d) { cJSON_AddNumberToObject(compatibility(d), "controller_schema_version", 1); }), -6,
         "identity_mismatch", "portable replay controller schema differs"},
        {"host_i32_count_1024", e([](cJSON *d) { set_json(compatibility(d), "host_i32_count", "1024"); }), -6,
         "identity_mismatch", "portable replay host dimensions differ"},
        // The producer.
        {"producer_empty_target", e([](cJSON *d) { set_json(at(at(d, "identity"), "producer"), "target", "\"\""); }),
         -2, "invalid_text", text_fault("target")},
        // The initial state's form: refused without a report.
        {"initial_hash_upper_case", e([&](cJSON *d) {
             // The empty code and diagnostic mean that no report is expected; receipt_lines puts
             // its fallback words in the second line for such rows.
             set_json(at(d, "initial_state"), "state_sha256", ("\"" + std::string(64, 'A') + "\"").c_str());
         }),
         -2, "", ""},
        {"initial_hash_number", e([](cJSON *d) { set_json(at(d, "initial_state"), "state_sha256", "7"); }), -2, "", ""},
        // The initial input.
        {"initial_input_short",
         e([](cJSON *d) { cJSON_DeleteItemFromArray(at(at(d, "initial_input"), "i32_values"), 0); }), -2,
         "input_dimensions", "replay initial_input lengths do not match observed descriptors"},
        {"initial_input_fraction", e([](cJSON *d) {
             // The list keeps its length, so the dimension check passes and the fraction itself is
             // what gets refused.
             cJSON_ReplaceItemInArray(at(at(d, "initial_input"), "i32_values"), 3, cJSON_CreateNumber(1.5));
         }),
         -2, "invalid_input", "replay i32 baseline contains a non-i32 value"},
        {"initial_bits_negative", e([](cJSON *d) {
             // Lane bits are an unsigned 32-bit pattern, so -1 is refused even though an i32 lane
             // could hold it.
             cJSON_ReplaceItemInArray(at(at(d, "initial_input"), "f32_bits"), 3, cJSON_CreateNumber(-1));
         }),
         -2, "invalid_input", "replay f32 baseline contains invalid bits"},
        // total_ticks.
        {"total_ticks_0", e([](cJSON *d) { set_json(d, "total_ticks", "0"); }), -2, "invalid_integer",
         integer_fault("total_ticks")},
        {"total_ticks_1e400", e([](cJSON *d) { set_json(d, "total_ticks", "1e400"); }), -2, "invalid_integer",
         integer_fault("total_ticks")},
        // Segments.
        {"no_segments", e([](cJSON *d) { set_json(d, "segments", "[]"); }), -2, "invalid_segments",
         "replay must contain 1..1000000 segments"},
        {"first_segment_gap", e([](cJSON *d) { set_json(segment(d, 0), "tick_gap", "3"); }), -2, "segment_coverage",
         "replay first segment must have tick_gap=0"},
        {"changes_not_array", e([](cJSON *d) { set_json(segment(d, 1), "i32_changes", "{}"); }), -3,
         "changes_too_large", "replay segment 1 has too many changes"},
        {"coverage_past_total", e([](cJSON *d) { set_json(segment(d, 0), "run_ticks", "1000"); }), -3,
         "segment_coverage", "replay segment 0 exceeds total_ticks"},
        {"changes_unsorted", e([](cJSON *d) {
             // Slot 5 before slot 4: each change is well formed, and only their order breaks the
             // rule that slots rise.
             set_json(segment(d, 1), "i32_changes", "[{\"slot\":5,\"value\":1},{\"slot\":4,\"value\":1}]");
         }),
         -2, "noncanonical_change", "replay segment 1 changes are not sorted and unique"},
        {"change_redundant", e([](cJSON *d) { set_json(segment(d, 1), "i32_changes", "[{\"slot\":5,\"value\":0}]"); }),
         -2, "redundant_change", "replay segment 1 contains a redundant i32 change"},
        {"change_outside_i32",
         e([](cJSON *d) { set_json(segment(d, 1), "i32_changes", "[{\"slot\":5,\"value\":2147483648}]"); }), -2,
         "invalid_input", "replay i32 change is outside signed 32-bit bounds"},
        {"coverage_short", e([](cJSON *d) {
             // The total and the final tick move together, so they still agree with each other and
             // only the segments, which end at 600, fall short of 601.
             set_json(d, "total_ticks", "601");
             set_json(at(d, "final_state"), "tick", "601");
         }),
         -2, "segment_coverage", "replay segment coverage ends at 600, expected 601"},
        // Checkpoints and the final state.
        {"checkpoints_not_array", e([](cJSON *d) { set_json(d, "checkpoints", "{}"); }), -3, "checkpoints_too_large",
         "replay checkpoints exceed their bound"},
        {"checkpoint_missing", e([](cJSON *d) { cJSON_DeleteItemFromArray(at(d, "checkpoints"), 1); }), -2,
         "checkpoint_coverage", "replay must contain exactly 2 checkpoints"},
        {"checkpoints_swapped", e([](cJSON *d) {
             // There are still two checkpoints, so the count is right and the later tick at
             // position 0 is what is refused.
             cJSON *checkpoints = at(d, "checkpoints");
             cJSON *second = cJSON_DetachItemFromArray(checkpoints, 1);
             cJSON_InsertItemInArray(checkpoints, 0, second);
         }),
         -2, "checkpoint_coverage", "replay checkpoint 0 has a noncanonical tick"},
        {"final_tick_early", e([](cJSON *d) { set_json(at(d, "final_state"), "tick", "599"); }), -2,
         "checkpoint_coverage", "replay final tick does not equal total_ticks"},
    };
    return table;
}

// The two lines that go with a refused row, with every tick and count at zero because no tick has
// run.
std::string receipt_lines(const RefusedDocument &document) {
    // The fallbacks apply to the second line only. With an empty code, the first line prints
    // "code=" with nothing after it, while the second says replay_incomplete at tick 0.
    const std::string code = document.code.empty() ? "replay_incomplete" : document.code;
    const std::string diagnostic =
        document.diagnostic.empty() ? "recording ended before final-state verification" : document.diagnostic;
    return "Talvex replay receipt: code=" + document.code +
           " tick=0 interval_start=0 verified=0 completed=0 diagnostic=" + document.diagnostic + "\n" +
           "Talvex replay " + code + " at tick 0: " + diagnostic + "\n";
}

}  // namespace replay_test
