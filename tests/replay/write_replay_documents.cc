// Test-only command: writes the default builder document and every refused
// document of the table into a folder, each refused one with the receipt
// line the program must log for it (NAME.json, NAME.receipt).
//   write_replay_documents DIR            this build's packaged identity
//   write_replay_documents --fuzz DIR     the replay fuzz target's identity,
//                                         without receipts (its seed corpus)
// A .cc file, so that the suite's glob of *.cpp leaves this main out.
#include <cstdio>
#include <cstring>
#include <string>

#include "document_builder.h"
#include "fuzz/replay_fuzz_identity.h"
#include "guest/snapshot/state_snapshot.h"
#include "refused_documents.h"

namespace {

bool write_text(const std::string &path, const std::string &text) {
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv) {
    bool fuzz = argc == 3 && strcmp(argv[1], "--fuzz") == 0;
    if (argc != 2 && !fuzz) {
        fprintf(stderr, "usage: %s [--fuzz] DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[argc - 1];
    const PackagedIdentity identity = fuzz ? replay_fuzz_identity() : packaged_identity;
    const StateDescriptor *descriptor = &packaged_state_descriptor;
    bool ok = write_text(dir + "/default.json", replay_test::default_document_text(&identity, descriptor));
    for (const replay_test::RefusedDocument &document : replay_test::refused_documents(&identity, descriptor)) {
        ok = ok && write_text(dir + "/" + document.name + ".json", document.text);
        if (!fuzz) ok = ok && write_text(dir + "/" + document.name + ".receipt", replay_test::receipt_lines(document));
    }
    if (!ok) fprintf(stderr, "write_replay_documents: could not write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
