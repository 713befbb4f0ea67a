// Staging, checking and encoding the outgoing envelope.
#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/envelope_record.h"

namespace shell {

namespace {

// The fields that may never be negative in an envelope the host sends.
constexpr EnvelopeWord kNonNegativeFields[] = {
    kWordGameId,   kWordPackId, kWordRulesVersion,   kWordSnapshotVersion, kWordSessionEpoch, kWordConnection,
    kWordSequence, kWordAck,    kWordSimulationTurn, kWordChunkIndex,      kWordChunkCount,   kWordRevision,
};

bool payload_count_valid(int32_t count) {
    return count >= 0 && count <= kEnvelopePayloadWords;
}

bool seat_handle_valid(int32_t seat) {
    return seat >= -1 && seat <= 7;
}

// Kind, payload count and hash are left out of the table: the kind is mapped on the wire, the
// count has its own check, and the hash may hold any value.
bool staged_fields_in_range(const EnvelopeRecord &record) {
    for (EnvelopeWord word : kNonNegativeFields) {
        if (*record.head[word] < 0) return false;
    }
    return seat_handle_valid(*record.head[kWordSeat]);
}

}  // namespace

void envelope_reset(void) {
    const EnvelopeRecord &record = staged_envelope_record();
    for (int32_t *field : record.head) *field = 0;
    for (int32_t i = 0; i < kEnvelopePayloadWords; ++i) record.payload[i] = 0;
    // These defaults must follow the loop, which zeroes magic, version and seat along with the
    // rest of the head.
    network_envelope::magic = kEnvelopeMagic;
    network_envelope::version = kEnvelopeVersion;
    network_envelope::seat_handle = -1;
    network_envelope::checksum = 0;
    network_envelope::word_count = kEnvelopeWords;
    // The wire words are shared with decoding; a count of 0 makes envelope_decode refuse them with
    // kEnvelopeBadSize.
    network_envelope_wire_word_count = 0;
}

// All checks come before the first write, so a refused envelope keeps its fields as staged.
int32_t envelope_finalise(void) {
    const EnvelopeRecord &record = staged_envelope_record();
    // Must precede the stray word scan, which starts at this count: a count of 20 would scan
    // nothing and pass.
    if (!payload_count_valid(network_envelope::payload_count)) return kEnvelopeBadPayload;
    if (!staged_fields_in_range(record)) return kEnvelopeBadField;
    if (envelope_stray_payload_index(record) >= 0) return kEnvelopeBadPayload;
    network_envelope::magic = kEnvelopeMagic;
    network_envelope::version = kEnvelopeVersion;
    network_envelope::word_count = kEnvelopeWords;
    // Computed last because the sum covers the magic, version and word count set just above.
    network_envelope::checksum = envelope_checksum();
    return kEnvelopeValid;
}

int32_t envelope_encode_words(void) {
    int32_t code = envelope_finalise();
    if (code != kEnvelopeValid) {
        network_envelope_wire_word_count = 0;
        return code;
    }
    envelope_record_to_wire(staged_envelope_record(), network_envelope_wire_words);
    network_envelope_wire_word_count = kEnvelopeWords;
    return kEnvelopeValid;
}

int32_t envelope_encode_bytes(void) {
    int32_t code = envelope_encode_words();
    if (code != kEnvelopeValid) return code;
    for (int32_t i = 0; i < kEnvelopeWords; ++i) envelope_put_be_word(network_envelope_wire_words[i], 4 * i);
    return kEnvelopeValid;
}

void envelope_put_be_word(int32_t value, int32_t offset) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < 4; ++i) {
        // Unsigned bits keep the shift well defined for negative values. The shifts run 24, 16, 8,
        // 0, so 0x4D455445 is written as 0x4D, 0x45, 0x54, 0x45.
        int32_t byte = static_cast<int32_t>((bits >> (24 - 8 * i)) & 255u);
        // The position is added in 64 bits so that an offset near the int32_t limit cannot
        // overflow before the bounds check.
        guest::checked_set(network_session_outbound_bytes, static_cast<int64_t>(offset) + i, byte);
    }
}

}  // namespace shell
