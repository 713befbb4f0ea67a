// A recording pass for builder documents: runs a guest from the plan's
// initial image with the host frame its lane script gives, tick by tick, and
// keeps the state hash at every checkpoint tick and at the last tick. The
// host frame is written here from the script itself, not through the
// replay's segments, so a replay run checks one against the other.
#pragma once

#include <cstdint>

#include "document_builder.h"

namespace replay_test {

struct GuestUnderTest {
    ReplaySnapshotAbi snapshot;
    int32_t (*tick)(void);
    int32_t *host_i32;  // 768 words
    float *host_f32;    // 64 words
};

// The hashes of the plan's run; the state is left as the last tick left it.
HashSource record_hashes(const DocumentPlan &plan, const GuestUnderTest &guest);

// The plan with its hashes from a recording pass, printed.
std::string recorded_document_text(DocumentPlan plan, const GuestUnderTest &guest);

}  // namespace replay_test
