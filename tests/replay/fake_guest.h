// A small guest for replay runs: a 40-byte state with every kind of entry
// (i32, f32 and bool scalars, a record of two columns, a plain array), its
// snapshot operations over one struct, an identity observing three i32 and
// two f32 host words, and a tick that folds those lanes into the state.
// No test framework, so the replay benchmark builds it too.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"

namespace replay_test {

struct FakeState {
    int32_t counter;      // + the first i32 lane every tick
    uint8_t flag;         // set while the second i32 lane is odd
    uint32_t scale_bits;  // the first f32 lane's bits, as the tick saw them
    uint8_t assigned[3];  // seats that ever saw the third i32 lane non-zero
    int32_t score[3];     // per seat, + the third i32 lane
    int32_t values[4];    // values[tick % 4] += the second i32 lane
};

struct FakeGuest {
    FakeState state;
    int32_t host_i32[768];
    float host_f32[64];
    uint64_t ticks;
    // Knobs and counts for the snapshot operations.
    int32_t size_result;     // what size() answers; 40 by default
    int32_t restore_result;  // 0: the real count
    int restores;
    int writes;
};

extern FakeGuest fake;

inline constexpr uint64_t kFakeStateBytes = 40;

// Clears the state, the host frame, the counts and the knobs.
void fake_reset(void);

// One tick entry over the fake state; returns 0.
int32_t fake_tick(void);

const StateDescriptor *fake_descriptor(void);
const PackagedIdentity *fake_identity(void);

// {context, size, write, restore} over `fake`; the context is not looked at.
ReplaySnapshotAbi fake_snapshot(void);

}  // namespace replay_test
