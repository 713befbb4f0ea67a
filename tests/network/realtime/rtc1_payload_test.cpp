/*
 * RTC1 payloads: the exact bytes built for one input, the payloads that are
 * refused as malformed, and the one result a batch of inputs reports.
 */
#include "realtime_fixture.h"

#include "realtime/rtc1_payload.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<uint32_t>;

// Appends the lowest size bytes of value, highest byte first, with one vector element for each
// byte. For example 0x0102 with size 2 appends 0x01 and then 0x02; bits above the size are
// dropped.
void put_big_endian(Bytes &out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<uint32_t>((value >> (8 * i)) & 0xFF));
}

// One input in payload order, 21 elements when written: seat 1, epoch 4, sequence 4, tick 8,
// buttons 2, x 1 and y 1. Tests initialise it by position, so the order of the fields matters. The
// defaults are a valid input for seat 0.
struct Record {
    uint32_t seat = 0;
    uint64_t epoch = 1;
    uint64_t sequence = 1;
    uint64_t tick = 5;
    uint32_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;
};

/* Writes a payload the way a peer would, header fields given explicitly so
 * that malformed ones can be made too. */
Bytes payload(const std::vector<Record> &records, uint32_t count_field, uint32_t version = 1, uint32_t reserved = 0) {
    // The header takes 8 elements: four for the magic, two for the version, one for the count and
    // one reserved.
    Bytes out = {'R', 'T', 'C', '1'};
    put_big_endian(out, version, 2);
    out.push_back(count_field);
    out.push_back(reserved);
    for (const Record &r : records) {
        out.push_back(r.seat);
        put_big_endian(out, r.epoch, 4);
        put_big_endian(out, r.sequence, 4);
        put_big_endian(out, r.tick, 8);
        put_big_endian(out, r.buttons, 2);
        // The cast keeps the two's complement byte, so -1 is written as 255. Without it the
        // conversion to uint32_t would give 0xFFFFFFFF, which is not a byte value and would make
        // the payload malformed.
        out.push_back(static_cast<uint8_t>(r.x));
        out.push_back(static_cast<uint8_t>(r.y));
    }
    return out;
}

// Takes the count field from the number of records, for payloads whose header has to agree with
// their contents.
Bytes payload(const std::vector<Record> &records) {
    return payload(records, static_cast<uint32_t>(records.size()));
}

int32_t submit(const Bytes &bytes) {
    return talvex_realtime_submit_payload(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace

TEST_F(RealtimeTest, BuildWritesTheExactBytesWithoutASession) {
    // The 8 header bytes hold the magic, version 1, count 1 and a zero. The 21 record bytes hold
    // seat 3, epoch 1, sequence 1, tick 12 in eight bytes, buttons 0x0102, x -1 as 0xFF and y 5.
    const int32_t expected[29] = {0x52, 0x54, 0x43, 0x31, 0x00, 0x01, 0x01, 0x00, 0x03, 0x00,
                                  0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x0C, 0x01, 0x02, 0xFF, 0x05};
    int32_t out[32];
    // No byte has the value -7, so an element that still holds it was not written.
    std::fill(std::begin(out), std::end(out), -7);
    ASSERT_EQ(talvex_realtime_build_payload(out, 29, 3, 1, 1, 12, 0x0102, -1, 5), 29);
    for (int k = 0; k < 29; ++k) EXPECT_EQ(out[k], expected[k]) << "byte " << k;
    EXPECT_EQ(out[29], -7) << "written past the payload";

    std::fill(std::begin(out), std::end(out), -7);
    // One element too few is refused as a whole: the loop below finds no partly written payload.
    EXPECT_EQ(talvex_realtime_build_payload(out, 28, 3, 1, 1, 12, 0x0102, -1, 5), -11);
    EXPECT_EQ(talvex_realtime_build_payload(out, 0, 3, 1, 1, 12, 0x0102, -1, 5), -11);
    for (int32_t value : out) EXPECT_EQ(value, -7);

    /* Largest values, all multi-byte fields big-endian. */
    ASSERT_EQ(talvex_realtime_build_payload(out, 32, 7, INT_MAX, 0x01020304, 0x0A0B0C0D, 0xFFFF, -128, 127), 29);
    // The tick argument has 32 bits and the field has 64, so the upper four tick bytes are zero.
    // The signed extremes -128 and 127 become 0x80 and 0x7F.
    const int32_t record[21] = {7, 0x7F, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0,   0,
                                0, 0,    0x0A, 0x0B, 0x0C, 0x0D, 0xFF, 0xFF, 0x80, 0x7F};
    for (int k = 0; k < 21; ++k) EXPECT_EQ(out[8 + k], record[k]) << "record byte " << k;
}

TEST_F(RealtimeTest, BuildChecksItsArguments) {
    int32_t out[29] = {};
    struct Row {
        int32_t *out;
        int32_t capacity, seat, epoch, sequence, tick, buttons, x, y;
    };
    // Apart from the last row, each row spoils one argument of an otherwise good call, mostly by
    // the smallest step past its limit: seat 8 where 7 is the highest, buttons 65536 where 65535
    // is.
    const Row rows[] = {
        {nullptr, 29, 0, 1, 1, 0, 0, 0, 0},
        {out, -1, 0, 1, 1, 0, 0, 0, 0},
        {out, 29, -1, 1, 1, 0, 0, 0, 0},
        {out, 29, 8, 1, 1, 0, 0, 0, 0},
        {out, 29, 0, 0, 1, 0, 0, 0, 0},
        {out, 29, 0, 1, 0, 0, 0, 0, 0},
        {out, 29, 0, 1, 1, -1, 0, 0, 0},
        {out, 29, 0, 1, 1, 0, 65536, 0, 0},
        {out, 29, 0, 1, 1, 0, -1, 0, 0},
        {out, 29, 0, 1, 1, 0, 0, 128, 0},
        {out, 29, 0, 1, 1, 0, 0, 0, -129},
        /* a bad argument outranks a short buffer */
        {out, 3, 8, 1, 1, 0, 0, 0, 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(
            talvex_realtime_build_payload(r.out, r.capacity, r.seat, r.epoch, r.sequence, r.tick, r.buttons, r.x, r.y),
            -1);
}

TEST_F(RealtimeTest, BuiltPayloadSchedulesItsInput) {
    start(1, 4);
    int32_t out[29];
    ASSERT_EQ(talvex_realtime_build_payload(out, 29, 3, 1, 1, 12, 0x0102, -1, 5), 29);
    Bytes bytes(out, out + 29);
    EXPECT_EQ(submit(bytes), 0);
    // The same bytes again name an input that is already pending, which is a duplicate and not an
    // error.
    EXPECT_EQ(submit(bytes), 1);
    advance_to(12);
    EXPECT_EQ(control(3), (Control{0x0102, -1, 5}));
}

TEST_F(RealtimeTest, EmptyPayloadNeedsOnlyASession) {
    // A header with count 0 is well formed, so the missing session is what gets reported. Once
    // there is one, no input can raise the result above 0.
    const Bytes empty = payload({});
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(submit(empty), -3);
    start(1, 1);
    EXPECT_EQ(submit(empty), 0);
}

TEST_F(RealtimeTest, MalformedPayloadsAreRefusedBeforeScheduling) {
    // Most rows below put this valid record in front of the bad one. If inputs were scheduled
    // while the payload is still being read, this one would be left pending, and the last check of
    // the test would see it.
    const Record good{0, 1, 1, 5};
    const Record second{1, 1, 1, 5};
    struct Row {
        const char *name;
        std::function<Bytes()> make;
    };
    const std::vector<Row> rows = {
        {"7 bytes",
         [&] {
             Bytes b = payload({});
             b.pop_back();
             return b;
         }},
        {"no bytes", [&] { return Bytes{}; }},
        {"count 1 without its record", [&] { return payload({}, 1); }},
        {"count 1, length 30",
         [&] {
             Bytes b = payload({good});
             b.push_back(0);
             return b;
         }},
        {"count 1, length 28",
         [&] {
             Bytes b = payload({good});
             b.pop_back();
             return b;
         }},
        {"count 0 with a record", [&] { return payload({good}, 0); }},
        {"count 17", [&] { return payload(std::vector<Record>(16, good), 17); }},
        {"version 2", [&] { return payload({good}, 1, 2); }},
        {"version 0x0101", [&] { return payload({good}, 1, 0x0101); }},
        {"reserved byte 1", [&] { return payload({good}, 1, 1, 1); }},
        {"magic RTC2",
         [&] {
             Bytes b = payload({good});
             b[3] = '2';
             return b;
         }},
        {"seat 8",
         [&] {
             // Seat 8 is outside the format itself, whose seats are 0 to 7, so it is refused here
             // and does not reach the session.
             return payload({good, {8, 1, 1, 5}});
         }},
        {"epoch 0",
         [&] {
             return payload({good, {1, 0, 1, 5}});
         }},
        {"sequence 0",
         [&] {
             return payload({good, {1, 1, 0, 5}});
         }},
        {"the same record twice",
         [&] {
             // The repeat is not next to its first occurrence, so comparing neighbouring records
             // only would miss it.
             return payload({good, second, good});
         }},
        {"one identity, other buttons",
         [&] {
             // Seat, epoch and sequence identify an input. Two records that share them spoil the
             // payload even when the rest differs; the same pair sent in separate payloads would
             // be a conflict, -6, instead.
             Record r = good;
             r.buttons = 1;
             return payload({good, r});
         }},
        {"one identity, other tick",
         [&] {
             Record r = good;
             r.tick = 6;
             return payload({good, r});
         }},
        {"epoch above 2^31-1",
         [&] {
             // The fields are unsigned, but the values must fit a positive int32_t, so 0x80000000
             // is the first one refused.
             return payload({good, {1, 0x80000000u, 1, 5}});
         }},
        {"sequence above 2^31-1",
         [&] {
             return payload({good, {1, 1, 0xFFFFFFFFu, 5}});
         }},
        {"tick above 2^31-1",
         [&] {
             return payload({good, {1, 1, 1, 0x80000000u}});
         }},
        {"tick above 2^32",
         [&] {
             // The low 32 bits are 5, a perfectly good tick. Only a check on all 64 bits notices
             // the difference.
             return payload({good, {1, 1, 1, 0x100000005ull}});
         }},
        {"element 256",
         [&] {
             Bytes b = payload({good});
             // Element 20 is the fourth of the eight tick bytes, which start at element 17. It was
             // 0, and 256 cut down to a byte is 0 again, so the element has to be checked before
             // it is narrowed.
             b[20] = 256;
             return b;
         }},
        {"element 2^32-1",
         [&] {
             Bytes b = payload({good});
             b[8] = 0xFFFFFFFFu;
             return b;
         }},
        {"length 345",
         [&] {
             // Sixteen records make 8 + 16 * 21 = 344 elements, the largest length; this is one
             // more.
             Bytes b = payload(std::vector<Record>(16, good));
             b.push_back(0);
             return b;
         }},
    };
    start(1, 2);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(submit(row.make()), -1);
    }
    EXPECT_EQ(talvex_realtime_submit_payload(nullptr, 0), -1);
    /* None of them scheduled the well-formed first record. */
    EXPECT_EQ(submit(payload({good})), 0);
}

TEST_F(RealtimeTest, LargestPayloadIsAccepted) {
    start(1, 8);
    std::vector<Record> records;
    // Each seat gets sequence 1 from the first eight records and sequence 2 from the other eight,
    // all due at tick 3. Seat 5 gets records 5 and 13, and sequence 2 is applied last, so record
    // 13 decides its control word.
    for (uint32_t i = 0; i < 16; ++i)
        records.push_back(Record{i % 8, 1, 1 + i / 8, 3, i, static_cast<int32_t>(i), -static_cast<int32_t>(i)});
    const Bytes bytes = payload(records);
    ASSERT_EQ(bytes.size(), 344u);
    EXPECT_EQ(submit(bytes), 0);
    advance_to(3);
    EXPECT_EQ(control(5), (Control{13, 13, -13}));
}

TEST_F(RealtimeTest, BatchReportsItsWorstOutcome) {
    /* Two seats; seat 1 is disconnected; input lead 2; tick 10. */
    const Record ok1{0, 1, 1, 12};
    const Record ok2{0, 1, 2, 12};
    // At tick 10 with lead 2 the accepted ticks run from 12 to 250, so 11 is one too early and the
    // 251 below one too far.
    const Record late{0, 1, 3, 11};
    const Record far{0, 1, 4, 251};
    const Record stale{0, 9, 5, 12};
    // Disconnecting seat 1 moves it on to epoch 2. With that epoch the connection is the only
    // thing wrong with this input.
    const Record disconnected{1, 2, 1, 12};
    // Seat 3 is valid in the format but not in a session of two seats, so this refusal comes from
    // scheduling and takes part in the ranking.
    const Record invalid{3, 1, 1, 12};
    struct Row {
        const char *name;
        std::vector<Record> records;
        int32_t expected;
    };
    // The worst input stands first, in the middle or last, so neither the first nor the last
    // result alone would satisfy all rows. The codes are not ranked by their number: -8 wins over
    // -9.
    const std::vector<Row> rows = {
        {"scheduled", {ok1}, 0},
        {"out of order", {ok2, ok1}, 0},
        {"too far ahead over scheduled", {ok1, far}, -9},
        {"late over too far ahead", {far, late}, -8},
        {"stale over late", {late, stale, ok1}, -7},
        {"disconnected over stale", {stale, disconnected}, -4},
        {"invalid over disconnected", {disconnected, invalid}, -1},
        {"invalid first", {invalid, ok1, late}, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new session, because inputs kept from an earlier row would come back as
        // duplicates.
        talvex_realtime_stop();
        start(2, 2);
        advance_to(10);
        ASSERT_EQ(talvex_realtime_disconnect(1), 0);
        EXPECT_EQ(submit(payload(row.records)), row.expected);
    }
}

TEST_F(RealtimeTest, EveryInputOfABatchIsTriedAndItsEffectStands) {
    start(2, 2);
    advance_to(10);
    const Record first{0, 1, 1, 12, 4};
    const Record late{1, 1, 1, 11};
    EXPECT_EQ(submit(payload({first, late})), -8);
    EXPECT_EQ(submit(payload({first})), 1) << "the first input was not kept";

    /* A new input and a conflict in one batch: the conflict is reported, the
     * new input stands and the conflicting identity's pending input is gone. */
    Record changed = first;
    changed.buttons = 5;
    // The payload is refused before anything is scheduled, so sequence 7 of seat 1 is still new
    // for the next call and the conflict has not happened yet.
    EXPECT_EQ(submit(payload({Record{1, 1, 7, 13}, changed, Record{1, 1, 7, 13}}, 3)), -1)
        << "a repeated identity inside one payload is malformed";
    EXPECT_EQ(submit(payload({Record{1, 1, 7, 13}, changed})), -6);
    // A duplicate, so the new input was kept although its batch reported a conflict.
    EXPECT_EQ(submit(payload({Record{1, 1, 7, 13}})), 1);
    advance_to(12);
    EXPECT_EQ(control(0), (Control{}));
}

TEST_F(RealtimeTest, BatchWithFullScheduleAndResync) {
    start(1, 2);
    std::vector<Record> records;
    for (uint32_t seq = 1; seq <= 128; ++seq) {
        records.push_back(Record{0, 1, seq, 50});
        if (records.size() == 16) {
            ASSERT_EQ(submit(payload(records)), 0);
            records.clear();
        }
    }
    // The first input finds all 128 slots taken. The second is a duplicate, which needs no slot
    // and ranks lower, so -10 is reported.
    EXPECT_EQ(submit(payload({Record{1, 1, 1, 50}, Record{0, 1, 128, 50}})), -10);
    /* Conflicting with everything pending fills the conflict list. */
    for (uint32_t seq = 1; seq <= 128; ++seq) {
        // Buttons 1 instead of 0 contradicts the pending input of the same identity. Each conflict
        // frees a slot and takes an entry in the conflict list, which is full after 128.
        records.push_back(Record{0, 1, seq, 50, 1});
        if (records.size() == 16) {
            ASSERT_EQ(submit(payload(records)), -6);
            records.clear();
        }
    }
    // The seat 1 input is new and cannot be taken with a full conflict list, so it sets the resync
    // flag. That result outranks whatever the second input gives.
    EXPECT_EQ(submit(payload({Record{1, 1, 1, 50}, Record{0, 1, 3, 50, 1}})), -5);
    EXPECT_EQ(talvex_realtime_resync_required(), 1);
}

TEST(Rtc1Codec, EncodeAndDecodeAgree) {
    using namespace talvex::realtime;
    InputBatch batch;
    for (uint32_t i = 0; i < kMaxBatchInputs; ++i) {
        RealtimeInput input;
        input.seat = static_cast<uint8_t>(i % 8);
        // Epochs and sequences this large are refused by the C interface but pass through the
        // codec unchanged. The high bits also show whether a byte is lost or sign-extended on the
        // way.
        input.epoch = 0xFFFFFFFFu - i;
        input.sequence = 0x80000000u + i;
        input.tick = 0xFEDCBA9876543210ull + i;
        input.buttons = static_cast<uint16_t>(0xA55A + i);
        input.x = static_cast<int8_t>(-128 + static_cast<int>(i));
        input.y = static_cast<int8_t>(127 - static_cast<int>(i));
        ASSERT_EQ(batch_insert(batch, input), BatchInsertResult::added);
    }
    RealtimeInput extra = batch.inputs[0];
    // The identity is compared before the room is checked, so a full batch still tells a duplicate
    // from a conflict. Only a new identity, sequence 1 below, gets full, and an invalid seat is
    // reported ahead of that.
    EXPECT_EQ(batch_insert(batch, extra), BatchInsertResult::duplicate);
    extra.x = 0;
    EXPECT_EQ(batch_insert(batch, extra), BatchInsertResult::conflicting);
    extra.sequence = 1;
    EXPECT_EQ(batch_insert(batch, extra), BatchInsertResult::full);
    extra.seat = 8;
    EXPECT_EQ(batch_insert(batch, extra), BatchInsertResult::invalid);

    const EncodedPayload encoded = encode_payload(batch);
    ASSERT_EQ(encoded.length, kMaxPayloadBytes);
    InputBatch decoded;
    ASSERT_TRUE(decode_payload(encoded.bytes.data(), encoded.length, decoded));
    ASSERT_EQ(decoded.count, batch.count);
    for (size_t i = 0; i < batch.count; ++i) EXPECT_EQ(decoded.inputs[i], batch.inputs[i]) << "input " << i;
}
