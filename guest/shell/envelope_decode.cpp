// Reading a received message into the decoded envelope and checking it.
#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/envelope_record.h"

namespace shell {

namespace {

// A received byte; the host writes 0..255, and only the low eight bits of a
// cell count should a restored state hold more.
uint32_t event_byte_at(int64_t index) {
    return static_cast<uint32_t>(guest::checked_get(network_session_event_bytes, index)) & 255u;
}

void wire_to_decoded(void) {
    const EnvelopeRecord &record = decoded_envelope_record();
    const int32_t(&words)[36] = network_envelope_wire_words;
    for (int32_t i = 0; i < kEnvelopeHeadWords; ++i) *record.head[i] = words[i];
    *record.head[kWordKind] = envelope_kind_from_wire(words[kWordKind]);
    for (int32_t i = 0; i < kEnvelopePayloadWords; ++i) record.payload[i] = words[kWordPayload + i];
    *record.checksum = words[kWordChecksum];
    *record.word_count = words[kWordCount];
}

// Check 7: the fields the room compares later are not range-checked here.
bool decoded_fields_in_range(void) {
    namespace d = network_decoded_envelope;
    return d::seat_handle >= -1 && d::seat_handle <= 7 && d::session_epoch >= 0 && d::sequence >= 0 &&
           d::chunk_index >= 0 && d::chunk_count >= 0;
}

}  // namespace

int32_t envelope_get_be_word(int32_t offset) {
    uint32_t word = 0;
    for (int32_t i = 0; i < 4; ++i) word = (word << 8) | event_byte_at(static_cast<int64_t>(offset) + i);
    return static_cast<int32_t>(word);
}

int32_t envelope_decode_bytes(int32_t length) {
    if (length != kEnvelopeBytes) return kEnvelopeBadSize;
    for (int32_t i = 0; i < kEnvelopeWords; ++i) network_envelope_wire_words[i] = envelope_get_be_word(4 * i);
    network_envelope_wire_word_count = kEnvelopeWords;
    return envelope_decode();
}

int32_t envelope_decode(void) {
    namespace d = network_decoded_envelope;
    wire_to_decoded();
    if (network_envelope_wire_word_count != kEnvelopeWords) return kEnvelopeBadSize;
    // The kind is checked before the magic, as an unsigned value.
    if (static_cast<uint32_t>(network_envelope_wire_words[kWordKind]) >= 8u) return kEnvelopeBadKind;
    if (d::magic != kEnvelopeMagic) return kEnvelopeBadMagic;
    if (d::version != kEnvelopeVersion) return kEnvelopeBadVersion;
    if (d::word_count != kEnvelopeWords) return kEnvelopeBadSize;
    if (d::payload_count < 0 || d::payload_count > kEnvelopePayloadWords) return kEnvelopeBadPayload;
    if (!decoded_fields_in_range()) return kEnvelopeBadField;
    if (envelope_stray_payload_index(decoded_envelope_record()) >= 0) return kEnvelopeBadPayload;
    if (decoded_envelope_checksum() != d::checksum) return kEnvelopeBadChecksum;
    return kEnvelopeValid;
}

}  // namespace shell
