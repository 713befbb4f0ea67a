/*
 * RTC1 payloads: encoding an input batch and decoding one, big-endian
 * throughout (rtc1_payload.h).
 */
#include "realtime/rtc1_payload.h"

namespace talvex::realtime {

namespace {

// Converts batches to bytes and back through one pair of big-endian helpers. Decoding validates
// the whole header first, so the record loop can index without further bounds checks, then passes
// every record through batch_insert, which supplies the seat, epoch, sequence and repeat checks.
// The offsets in read_record and write_record must stay identical.
constexpr uint8_t kMagic[4] = {'R', 'T', 'C', '1'};

// Size may be at most 8, or the leading bytes are shifted out. Bytes 01 02 give 258.
uint64_t read_big_endian(const uint8_t *bytes, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = (value << 8) | bytes[i];
    return value;
}

void write_big_endian(uint8_t *bytes, size_t size, uint64_t value) {
    // Filling runs from the last byte because the low 8 bits are taken first.
    for (size_t i = size; i > 0; --i) {
        bytes[i - 1] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

RealtimeInput read_record(const uint8_t *record) {
    RealtimeInput input;
    input.seat = record[0];
    input.epoch = static_cast<uint32_t>(read_big_endian(record + 1, 4));
    input.sequence = static_cast<uint32_t>(read_big_endian(record + 5, 4));
    input.tick = read_big_endian(record + 9, 8);
    input.buttons = static_cast<uint16_t>(read_big_endian(record + 17, 2));
    input.x = static_cast<int8_t>(record[19]);
    input.y = static_cast<int8_t>(record[20]);
    return input;
}

void write_record(uint8_t *record, const RealtimeInput &input) {
    record[0] = input.seat;
    write_big_endian(record + 1, 4, input.epoch);
    write_big_endian(record + 5, 4, input.sequence);
    write_big_endian(record + 9, 8, input.tick);
    write_big_endian(record + 17, 2, input.buttons);
    record[19] = static_cast<uint8_t>(input.x);
    record[20] = static_cast<uint8_t>(input.y);
}

bool header_is_valid(const uint8_t *bytes, size_t length) {
    // Length is tested first because bytes 0 to 7 are read next.
    if (length < kPayloadHeaderBytes || length > kMaxPayloadBytes) return false;
    for (size_t i = 0; i < sizeof kMagic; ++i) {
        if (bytes[i] != kMagic[i]) return false;
    }
    if (read_big_endian(bytes + 4, 2) != kPayloadVersion || bytes[7] != 0) return false;
    const size_t count = bytes[6];
    // Exact equality refuses both truncated payloads and trailing bytes: 2 inputs need 8 + 42 = 50
    // bytes.
    return count <= kMaxBatchInputs && length == kPayloadHeaderBytes + kInputRecordBytes * count;
}

}  // namespace

EncodedPayload encode_payload(const InputBatch &batch) {
    EncodedPayload payload;
    uint8_t *out = payload.bytes.data();
    for (size_t i = 0; i < sizeof kMagic; ++i) out[i] = kMagic[i];
    write_big_endian(out + 4, 2, kPayloadVersion);
    out[6] = static_cast<uint8_t>(batch.count);
    out[7] = 0;
    for (size_t i = 0; i < batch.count && i < kMaxBatchInputs; ++i)
        write_record(out + kPayloadHeaderBytes + kInputRecordBytes * i, batch.inputs[i]);
    payload.length = kPayloadHeaderBytes + kInputRecordBytes * batch.count;
    return payload;
}

bool decode_payload(const uint8_t *bytes, size_t length, InputBatch &batch) {
    // Clearing first means a refused header leaves the batch empty.
    batch = InputBatch{};
    if (bytes == nullptr || !header_is_valid(bytes, length)) return false;
    const size_t count = bytes[6];
    for (size_t i = 0; i < count; ++i) {
        const RealtimeInput input = read_record(bytes + kPayloadHeaderBytes + kInputRecordBytes * i);
        /* A repeated identity is malformed whether or not its content matches. */
        if (batch_insert(batch, input) != BatchInsertResult::added) {
            // Records inserted before the bad one are dropped, so false always comes with an empty
            // batch.
            batch = InputBatch{};
            return false;
        }
    }
    return true;
}

}  // namespace talvex::realtime
