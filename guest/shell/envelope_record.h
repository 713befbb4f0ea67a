// The envelope codec's own view of its two records, the staged outgoing
// envelope and the decoded one: the same fields, reached through one table
// of cell pointers so that layout, checksum and checks are written once.
// Not for callers outside the codec.
#pragma once

#include <cstdint>

namespace shell {

// Wire word positions.
enum EnvelopeWord : int32_t {
    kWordMagic = 0,
    kWordVersion = 1,
    kWordKind = 2,
    kWordGameId = 3,
    kWordPackId = 4,
    kWordRulesVersion = 5,
    kWordSnapshotVersion = 6,
    kWordSessionEpoch = 7,
    kWordConnection = 8,
    kWordSeat = 9,
    kWordSequence = 10,
    kWordAck = 11,
    kWordSimulationTurn = 12,
    kWordPayloadCount = 13,
    kWordChunkIndex = 14,
    kWordChunkCount = 15,
    kWordRevision = 16,
    kWordHash = 17,
    kWordPayload = 18,
    kWordChecksum = 34,
    kWordCount = 35,
};

// The header fields (wire words 0..17) hold the kind unmapped in word 2.
constexpr int32_t kEnvelopeHeadWords = 18;

struct EnvelopeRecord {
    int32_t *head[kEnvelopeHeadWords];
    int32_t *payload;  // 16 words
    int32_t *checksum;
    int32_t *word_count;
};

const EnvelopeRecord &staged_envelope_record(void);
const EnvelopeRecord &decoded_envelope_record(void);

// The record's 36 words in wire order, the kind through the outgoing mapping.
void envelope_record_to_wire(const EnvelopeRecord &record, int32_t (&words)[36]);
// The checksum of a record (see envelope_checksum).
int32_t envelope_record_checksum(const EnvelopeRecord &record);
// The first index from payload_count to 15 with a non-zero payload word, or
// -1 (a negative count counts as 0).
int32_t envelope_stray_payload_index(const EnvelopeRecord &record);

}  // namespace shell
