/*
 * Keeps one global guest whose 40-byte state can be written to and restored from a byte image, and
 * whose tick folds host lanes into that state. The descriptor, fake_write and fake_restore each
 * spell out the same layout by hand, so a field that moves must move in all three. A run starts
 * with fake_reset, puts lane values in the host arrays of `fake` and calls fake_tick.
 */
#include "fake_guest.h"

#include <cstring>

#include "runtime/replay/input_usage.h"

namespace replay_test {

FakeGuest fake;

namespace {

// The last three numbers are offset, count and element size, packed without gaps: score starts at
// 12 with 3 elements of 4 bytes, so values starts at 24 and ends at 40, which is kFakeStateBytes.
const StateDescriptorEntry kEntries[] = {
    {"scalar", "fake.counter", "", "i32", 0, 1, 4},         {"scalar", "fake.flag", "", "bool", 4, 1, 1},
    {"scalar", "fake.scale", "", "f32", 5, 1, 4},           {"collection", "fake.seats", "assigned", "bool", 9, 3, 1},
    {"collection", "fake.seats", "score", "i32", 12, 3, 4}, {"collection", "fake.values", "", "i32", 24, 4, 4},
};
const StateDescriptor kDescriptor = {kFakeStateBytes, kEntries, sizeof kEntries / sizeof kEntries[0]};

// The slot comes first, then the host word it fills; word 767 is the last of the 768.
const ObservedLane kI32Lanes[] = {
    {0, 0, "time_ms", "i32"},
    {1, 5, "pointer_x", "pointer"},
    {2, 767, "last_word", "i32"},
};
const ObservedLane kF32Lanes[] = {
    {0, 1, "scale", "display"},
    {1, 63, "last_float", "display"},
};

// Low byte first and one byte at a time, because offset 5 is unaligned and the image must not
// depend on the host's byte order.
void put_u32(uint8_t *at, uint32_t value) {
    for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get_u32(const uint8_t *at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

int32_t fake_size(void *) {
    return fake.size_result;
}

int32_t fake_write(void *, uint8_t *buffer, int32_t length) {
    fake.writes++;
    // A longer buffer is accepted here, while fake_restore wants exactly 40 bytes. The refused
    // call has already been counted.
    if (buffer == nullptr || length < static_cast<int32_t>(kFakeStateBytes))
        return -static_cast<int32_t>(kFakeStateBytes);
    const FakeState &s = fake.state;
    put_u32(buffer, static_cast<uint32_t>(s.counter));
    buffer[4] = s.flag != 0;
    put_u32(buffer + 5, s.scale_bits);
    for (int i = 0; i < 3; i++) buffer[9 + i] = s.assigned[i] != 0;
    for (int i = 0; i < 3; i++) put_u32(buffer + 12 + 4 * i, static_cast<uint32_t>(s.score[i]));
    for (int i = 0; i < 4; i++) put_u32(buffer + 24 + 4 * i, static_cast<uint32_t>(s.values[i]));
    return static_cast<int32_t>(kFakeStateBytes);
}

int32_t fake_restore(void *, const uint8_t *buffer, int32_t length) {
    fake.restores++;
    if (buffer == nullptr || length != static_cast<int32_t>(kFakeStateBytes)) {
        return -static_cast<int32_t>(kFakeStateBytes);
    }
    FakeState &s = fake.state;
    s.counter = static_cast<int32_t>(get_u32(buffer));
    s.flag = buffer[4] != 0;
    s.scale_bits = get_u32(buffer + 5);
    for (int i = 0; i < 3; i++) s.assigned[i] = buffer[9 + i] != 0;
    for (int i = 0; i < 3; i++) s.score[i] = static_cast<int32_t>(get_u32(buffer + 12 + 4 * i));
    for (int i = 0; i < 4; i++) s.values[i] = static_cast<int32_t>(get_u32(buffer + 24 + 4 * i));
    // The knob replaces only the answer: the state has already been overwritten by then.
    return fake.restore_result != 0 ? fake.restore_result : static_cast<int32_t>(kFakeStateBytes);
}

}  // namespace

void fake_reset(void) {
    memset(&fake, 0, sizeof fake);
    // Zeroing would leave size() answering 0, so the real size is put back.
    fake.size_result = static_cast<int32_t>(kFakeStateBytes);
}

int32_t fake_tick(void) {
    FakeState &s = fake.state;
    // Counted first, so tick 1 uses seat 1 and slot 1. The count is not in the image, so a
    // repeated run matches only from the same count modulo 12.
    fake.ticks++;
    // Added as unsigned so that overflow wraps: 2147483647 plus 1 gives -2147483648.
    s.counter = static_cast<int32_t>(static_cast<uint32_t>(s.counter) + static_cast<uint32_t>(fake.host_i32[0]));
    s.flag = (fake.host_i32[5] & 1) != 0;
    memcpy(&s.scale_bits, &fake.host_f32[1], sizeof s.scale_bits);
    int seat = static_cast<int>(fake.ticks % 3);
    if (fake.host_i32[767] != 0) s.assigned[seat] = 1;
    s.score[seat] =
        static_cast<int32_t>(static_cast<uint32_t>(s.score[seat]) + static_cast<uint32_t>(fake.host_i32[767]));
    int slot = static_cast<int>(fake.ticks % 4);
    s.values[slot] =
        static_cast<int32_t>(static_cast<uint32_t>(s.values[slot]) + static_cast<uint32_t>(fake.host_i32[5]));
    return 0;
}

const StateDescriptor *fake_descriptor(void) {
    return &kDescriptor;
}

const PackagedIdentity *fake_identity(void) {
    // Static because the identity keeps a pointer to this text; the digest is computed once, on
    // the first call.
    static char usage[kSha256TextBytes];
    static const PackagedIdentity identity = [] {
        input_usage_digest(kI32Lanes, 3, kF32Lanes, 2, usage);
        return PackagedIdentity{"0.1.0",
                                "fake",
                                "1111111111111111111111111111111111111111111111111111111111111111",
                                "2222222222222222222222222222222222222222222222222222222222222222",
                                "3333333333333333333333333333333333333333333333333333333333333333",
                                nullptr,
                                4,
                                768,
                                64,
                                usage,
                                60,
                                "simulation_after_tick",
                                "input_only_no_external_observations",
                                0,
                                kI32Lanes,
                                3,
                                kF32Lanes,
                                2};
    }();
    return &identity;
}

ReplaySnapshotAbi fake_snapshot(void) {
    return {nullptr, fake_size, fake_write, fake_restore};
}

}  // namespace replay_test
