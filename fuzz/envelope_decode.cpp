// Fuzzes the network envelope decoder with the bytes of a phone's message, as
// the host poll leaves them in the event bytes (one element per byte, at most
// 144 of them; a longer message keeps only its length).
//
// Properties checked on every input:
//   - the code is one of the codec's results, 0..7;
//   - any length but 144 gives 3 and leaves the wire words untouched;
//   - a decoded message (code 0) that the encoder also accepts encodes back
//     to exactly the bytes received, its checksum included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "guest/guest_state.h"
#include "guest/shell/envelope.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void stage_decoded_envelope(void) {
    namespace d = network_decoded_envelope;
    namespace e = network_envelope;
    shell::envelope_reset();
    e::kind = d::kind;
    e::game_id = d::game_id;
    e::pack_id = d::pack_id;
    e::rules_version = d::rules_version;
    e::snapshot_version = d::snapshot_version;
    e::session_epoch = d::session_epoch;
    e::connection_handle = d::connection_handle;
    e::seat_handle = d::seat_handle;
    e::sequence = d::sequence;
    e::ack = d::ack;
    e::simulation_turn = d::simulation_turn;
    e::payload_count = d::payload_count;
    e::chunk_index = d::chunk_index;
    e::chunk_count = d::chunk_count;
    e::authoritative_revision = d::authoritative_revision;
    e::authoritative_hash = d::authoritative_hash;
    std::memcpy(e::payload_words, d::payload_words, sizeof e::payload_words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (size_t i = 0; i < 144; ++i) network_session_event_bytes[i] = i < size ? data[i] : 0;
    for (int32_t &word : network_envelope_wire_words) word = 0x13579BDF;
    int32_t length = size > 65536 ? 65536 : static_cast<int32_t>(size);

    int32_t code = shell::envelope_decode_bytes(length);
    check(code >= 0 && code <= 7);
    if (size != 144) {
        check(code == 3);
        for (int32_t word : network_envelope_wire_words) check(word == 0x13579BDF);
        return 0;
    }
    if (code != 0) return 0;

    stage_decoded_envelope();
    if (shell::envelope_encode_bytes() != 0) return 0;
    for (size_t i = 0; i < 144; ++i) check(network_session_outbound_bytes[i] == data[i]);
    return 0;
}
