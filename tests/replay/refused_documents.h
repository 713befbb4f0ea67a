// One table of refused documents, each a mutation of the default builder
// document, in the order the load examines them, with the status, code word
// and diagnostic the refusal must leave in the receipt. The replay tests
// load each one; the document writer puts them in files for the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/replay/replay_session.h"

namespace replay_test {

struct RefusedDocument {
    std::string name;
    std::string text;
    int32_t status;
    std::string code;
    std::string diagnostic;
};

std::vector<RefusedDocument> refused_documents(const PackagedIdentity *identity, const StateDescriptor *descriptor);

// The lines the program logs for a refused document: the receipt, then the
// unfinished replay's line.
std::string receipt_lines(const RefusedDocument &document);

}  // namespace replay_test
