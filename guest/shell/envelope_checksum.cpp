// The envelope checksum: a multiply-add chain over the wire words in 32-bit
// arithmetic that wraps (unsigned here, so the wrap is defined everywhere).
#include "guest/shell/envelope.h"
#include "guest/shell/envelope_record.h"

namespace shell {

namespace {

constexpr uint32_t kChecksumSeed = 29;
constexpr uint32_t kChecksumFactor = 31;

}  // namespace

// Words 0..33, then word 35; word 34 is the checksum itself.
int32_t envelope_record_checksum(const EnvelopeRecord &record) {
    int32_t words[36];
    envelope_record_to_wire(record, words);
    uint32_t h = kChecksumSeed;
    for (int32_t i = 0; i < kWordChecksum; ++i) h = h * kChecksumFactor + static_cast<uint32_t>(words[i]);
    h = h * kChecksumFactor + static_cast<uint32_t>(words[kWordCount]);
    return static_cast<int32_t>(h);
}

int32_t envelope_checksum(void) {
    return envelope_record_checksum(staged_envelope_record());
}

int32_t decoded_envelope_checksum(void) {
    return envelope_record_checksum(decoded_envelope_record());
}

}  // namespace shell
