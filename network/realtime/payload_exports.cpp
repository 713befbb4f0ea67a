/*
 * The C interface of RTC1 payloads: building one for a local input, and
 * taking a received one into the realtime session. Payload bytes cross as
 * arrays of 32-bit integers holding one byte value per element.
 */
#include "talvex_network.h"

#include "realtime/input_batch.h"
#include "realtime/rtc1_payload.h"
#include "realtime/session_slot.h"

#include <cstdint>

using namespace talvex::realtime;

namespace {

/* Inputs reach the session only with counters the rest of the C interface
 * can represent. */
bool fits_signed_counters(const InputBatch &batch) {
    for (size_t i = 0; i < batch.count; ++i) {
        const RealtimeInput &input = batch.inputs[i];
        if (input.epoch > kCounterLimit || input.sequence > kCounterLimit || input.tick > kCounterLimit) return false;
    }
    return true;
}

}  // namespace

extern "C" {

TALVEX_NETWORK_API int32_t talvex_realtime_build_payload(int32_t *out, int32_t capacity, int32_t seat, int32_t epoch,
                                                         int32_t sequence, int32_t tick, int32_t buttons, int32_t x,
                                                         int32_t y) {
    const std::optional<RealtimeInput> input = input_from_arguments(seat, epoch, sequence, tick, buttons, x, y);
    if (out == nullptr || capacity < 0 || !input) return -1;

    InputBatch batch;
    batch_insert(batch, *input); /* cannot fail: the arguments were checked */
    const EncodedPayload payload = encode_payload(batch);

    if (static_cast<size_t>(capacity) < payload.length) return -11;
    for (size_t k = 0; k < payload.length; ++k) out[k] = payload.bytes[k];
    return static_cast<int32_t>(payload.length);
}

TALVEX_NETWORK_API int32_t talvex_realtime_submit_payload(const uint32_t *bytes, uint32_t length) {
    if (bytes == nullptr || length > kMaxPayloadBytes + 0u) return -1;
    uint8_t copy[kMaxPayloadBytes];
    for (uint32_t i = 0; i < length; ++i) {
        if (bytes[i] > 0xFF) return -1;
        copy[i] = static_cast<uint8_t>(bytes[i]);
    }
    InputBatch batch;
    if (!decode_payload(copy, length, batch) || !fits_signed_counters(batch)) return -1;

    LockedSessionSlot slot;
    Session *session = slot.session();
    if (session == nullptr) return -3;
    if (batch.count == 0) return 0;
    std::array<ScheduleOutcome, kMaxBatchInputs> outcomes{};
    schedule_batch(*session, batch, outcomes);
    ScheduleOutcome worst = outcomes[0];
    for (size_t i = 1; i < batch.count; ++i) worst = worse_outcome(worst, outcomes[i]);
    return outcome_result(worst);
}

}  // extern "C"
