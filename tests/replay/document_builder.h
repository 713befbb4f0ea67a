// A test-only builder of portable replay documents (cJSON create and print):
// the compatibility object of an identity, sparse initial values of a state
// image with their state hash, the initial input, a per-tick lane script made
// into segments of changed lanes only, and checkpoints and a final state
// from a hash source. Raw-text hooks add what cJSON would not print.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/replay/replay_session.h"

namespace replay_test {

// The value of every observed lane, by slot.
struct LaneValues {
    std::vector<int32_t> i32;
    std::vector<uint32_t> f32;  // bit patterns
};

// Changes the lanes for `tick` (from 1), starting from the previous tick's.
using LaneScript = std::function<void(uint64_t tick, LaneValues &lanes)>;

// The state hash text recorded for `tick`.
using HashSource = std::function<std::string(uint64_t tick)>;

struct DocumentPlan {
    const PackagedIdentity *identity;
    const StateDescriptor *descriptor;
    std::vector<uint8_t> initial_image;  // byte_size bytes; empty: all zero
    LaneValues initial_input;            // empty vectors: all lanes zero
    uint64_t total_ticks;
    LaneScript script;       // null: no lane ever changes
    HashSource hash_source;  // null: a distinct digit pattern per tick
};

// The plan every test starts from: this build's identity and descriptor, a
// few non-zero state values, a few non-zero lanes, 600 ticks with lanes that
// change now and then.
DocumentPlan default_plan(const PackagedIdentity *identity, const StateDescriptor *descriptor);

// The whole document; the caller deletes it.
cJSON *build_document(const DocumentPlan &plan);

// The parts, for documents assembled or mutated by hand.
cJSON *initial_state_json(const StateDescriptor *descriptor, const std::vector<uint8_t> &image);
cJSON *initial_input_json(const LaneValues &lanes);
cJSON *segments_json(const LaneValues &initial, uint64_t total_ticks, const LaneScript &script);
cJSON *checkpoints_json(uint64_t total_ticks, const HashSource &hashes);
cJSON *hash_point_json(uint64_t tick, const std::string &hash);

// The state hash of `image` under `descriptor`.
std::string state_hash_of(const StateDescriptor *descriptor, const std::vector<uint8_t> &image);

// `plan.initial_input` with every lane present (missing ones zero).
LaneValues full_lanes(const DocumentPlan &plan);

// Printed without white space.
std::string print_json(const cJSON *item);

// Raw-text hooks: `member` ("\"key\":value") put first in the top-level
// object, so a key can be given twice.
std::string with_leading_member(const std::string &text, const std::string &member);

std::vector<uint8_t> bytes_of(const std::string &text);

// The default document of `identity`, printed.
std::string default_document_text(const PackagedIdentity *identity, const StateDescriptor *descriptor);

}  // namespace replay_test
