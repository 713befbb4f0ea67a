// The staged and decoded envelopes as tables of their cells, and their
// layout in wire order.
#include "guest/shell/envelope_record.h"

#include "guest/guest_state.h"
#include "guest/shell/envelope.h"

namespace shell {

// The head entries must stay in EnvelopeWord order, since callers index them by those positions:
// head[9] has to be the seat.
const EnvelopeRecord &staged_envelope_record(void) {
    namespace e = network_envelope;
    // Built once on the first call; it holds addresses, so later writes to the fields show through
    // it.
    static const EnvelopeRecord record = {
        {&e::magic, &e::version, &e::kind, &e::game_id, &e::pack_id, &e::rules_version, &e::snapshot_version,
         &e::session_epoch, &e::connection_handle, &e::seat_handle, &e::sequence, &e::ack, &e::simulation_turn,
         &e::payload_count, &e::chunk_index, &e::chunk_count, &e::authoritative_revision, &e::authoritative_hash},
        e::payload_words,
        &e::checksum,
        &e::word_count,
    };
    return record;
}

const EnvelopeRecord &decoded_envelope_record(void) {
    namespace d = network_decoded_envelope;
    static const EnvelopeRecord record = {
        {&d::magic, &d::version, &d::kind, &d::game_id, &d::pack_id, &d::rules_version, &d::snapshot_version,
         &d::session_epoch, &d::connection_handle, &d::seat_handle, &d::sequence, &d::ack, &d::simulation_turn,
         &d::payload_count, &d::chunk_index, &d::chunk_count, &d::authoritative_revision, &d::authoritative_hash},
        d::payload_words,
        &d::checksum,
        &d::word_count,
    };
    return record;
}

void envelope_record_to_wire(const EnvelopeRecord &record, int32_t (&words)[36]) {
    for (int32_t i = 0; i < kEnvelopeHeadWords; ++i) words[i] = *record.head[i];
    // Only the copy in words is mapped; the record keeps its own kind. Received kinds 0..7 map
    // back to themselves, so a decoded record's checksum sees the word that was sent.
    words[kWordKind] = envelope_kind_to_wire(words[kWordKind]);
    for (int32_t i = 0; i < kEnvelopePayloadWords; ++i) words[kWordPayload + i] = record.payload[i];
    words[kWordChecksum] = *record.checksum;
    words[kWordCount] = *record.word_count;
}

int32_t envelope_stray_payload_index(const EnvelopeRecord &record) {
    int32_t first = *record.head[kWordPayloadCount];
    // With a count of 3 and a non-zero payload[5] this returns 5; a count of 16 or more leaves
    // nothing to scan and gives -1.
    for (int32_t i = first < 0 ? 0 : first; i < kEnvelopePayloadWords; ++i) {
        if (record.payload[i] != 0) return i;
    }
    return -1;
}

int32_t envelope_kind_to_wire(int32_t kind) {
    return kind >= 0 && kind <= 6 ? kind : 7;
}

// Wire kinds 0 and 9 both become 0, so the decoder tests the raw wire word to tell an out-of-range
// kind.
int32_t envelope_kind_from_wire(int32_t wire_kind) {
    return wire_kind >= 1 && wire_kind <= 7 ? wire_kind : 0;
}

}  // namespace shell
