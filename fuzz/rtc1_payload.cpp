/*
 * Fuzzes RTC1 decoding and submission.
 *
 * Each input is one payload, one byte per element. A payload that decodes
 * must encode back to exactly its own bytes. It is then submitted twice to a
 * fresh realtime session, with ticks advanced in between, and the session's
 * slot bookkeeping is checked afterwards.
 */
#include "talvex_network.h"

#include "realtime/rtc1_payload.h"
#include "realtime/session_slot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace talvex::realtime;

namespace {

void check_round_trip(const uint8_t *data, size_t size) {
    InputBatch batch;
    if (!decode_payload(data, size, batch)) return;
    const EncodedPayload encoded = encode_payload(batch);
    if (encoded.length != size || std::memcmp(encoded.bytes.data(), data, size) != 0) std::abort();
}

void check_session_consistent() {
    LockedSessionSlot slot;
    const Session *session = slot.session();
    if (session == nullptr) std::abort();
    int occupied = 0;
    for (const auto &pending : session->slots) {
        if (!pending) continue;
        ++occupied;
        /* Every pending input is of its seat's epoch and still in the future. */
        if (pending->epoch != session->epochs[pending->seat] || pending->tick <= session->tick) std::abort();
    }
    if (occupied != session->pending_count || session->conflict_count > kConflictCapacity) std::abort();
}

bool is_result(int32_t result) {
    return result == 0 || result == 1 || result == -1 || (result <= -4 && result >= -10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    check_round_trip(data, size);

    const std::vector<uint32_t> elements(data, data + size);
    const uint32_t length = static_cast<uint32_t>(size);

    talvex_realtime_stop();
    if (talvex_realtime_submit_payload(elements.data(), length) > 0)
        std::abort(); /* nothing is scheduled without a session */
    if (talvex_realtime_start(1, 1, 1, 1, 8) != 0) std::abort();

    const int32_t first = talvex_realtime_submit_payload(elements.data(), length);
    if (!is_result(first)) std::abort();
    for (int i = 0; i < 4; ++i) talvex_realtime_advance();
    const int32_t second = talvex_realtime_submit_payload(elements.data(), length);
    if (!is_result(second)) std::abort();
    check_session_consistent();

    /* With eight seats every decoded input is valid, so -1 means malformed,
     * and a payload is malformed both times or neither. */
    if ((first == -1) != (second == -1)) std::abort();
    talvex_realtime_stop();
    return 0;
}
