// The identity the replay fuzz target loads against: this program's kind of
// identity with fixed build texts in place of the build's own digests, so
// that the seed documents (written by tests/replay's write_replay_documents
// --fuzz) stay valid from one build to the next and the fuzzer reaches past
// the identity check.
#pragma once

#include "runtime/replay/replay_identity.h"

inline PackagedIdentity replay_fuzz_identity(void) {
    return packaged_identity_of("0.1.0", "fuzz", "1111111111111111111111111111111111111111111111111111111111111111",
                                "2222222222222222222222222222222222222222222222222222222222222222",
                                "3333333333333333333333333333333333333333333333333333333333333333",
                                "4444444444444444444444444444444444444444444444444444444444444444");
}
