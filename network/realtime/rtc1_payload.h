/*
 * RTC1: the wire form of up to 16 realtime inputs, big-endian throughout.
 *
 *   offset 0   "RTC1"
 *          4   version, u16, 1
 *          6   n, the number of inputs, 0 to 16
 *          7   reserved, 0
 *          8   n input records of 21 bytes each:
 *                seat u8, epoch u32, sequence u32, tick u64,
 *                buttons u16, x i8, y i8
 *
 * The length is always exactly 8 + 21 * n bytes (8 to 344).
 */
#ifndef TALVEX_REALTIME_RTC1_PAYLOAD_H
#define TALVEX_REALTIME_RTC1_PAYLOAD_H

#include "realtime/input_batch.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace talvex::realtime {

inline constexpr size_t kPayloadHeaderBytes = 8;
inline constexpr size_t kInputRecordBytes = 21;
inline constexpr size_t kMaxPayloadBytes = kPayloadHeaderBytes + kInputRecordBytes * kMaxBatchInputs;
inline constexpr uint16_t kPayloadVersion = 1;

struct EncodedPayload {
    std::array<uint8_t, kMaxPayloadBytes> bytes{};
    size_t length = 0;
};

EncodedPayload encode_payload(const InputBatch &batch);

/* Decodes a whole payload into batch. False when the payload is malformed:
 * bad length, magic, version, reserved byte or count, a record with a bad
 * seat, epoch or sequence, or an identity that repeats within the payload. */
bool decode_payload(const uint8_t *bytes, size_t length, InputBatch &batch);

}  // namespace talvex::realtime

#endif
