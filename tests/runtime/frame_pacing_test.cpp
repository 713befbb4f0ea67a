// Pacing of the 60 Hz loop as a pure function of now and the deadline.
#include "runtime/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvex::test {
namespace {

constexpr uint64_t P = kFramePeriodNs;

TEST(FramePacing, ThreeCases) {
    const uint64_t deadline = 100 * P;
    FramePacingStep early = frame_pacing_step(deadline - 5000000, deadline);
    EXPECT_EQ(early.sleep_ns, 5000000u);
    EXPECT_EQ(early.next_deadline, deadline + P);

    FramePacingStep on_time = frame_pacing_step(deadline, deadline);
    EXPECT_EQ(on_time.sleep_ns, 0u);
    EXPECT_EQ(on_time.next_deadline, deadline + P);

    FramePacingStep slightly_late = frame_pacing_step(deadline + P - 1, deadline);
    EXPECT_EQ(slightly_late.sleep_ns, 0u);
    EXPECT_EQ(slightly_late.next_deadline, deadline + P);

    FramePacingStep stalled = frame_pacing_step(deadline + P, deadline);
    EXPECT_EQ(stalled.sleep_ns, P);
    EXPECT_EQ(stalled.next_deadline, deadline + P + 33333334u);
}

// A loop whose frames take 1 ms, with one frame held 3 s (the join card):
// after the stall frames start one period apart, never back to back.
TEST(FramePacing, AStallIsNotCaughtUp) {
    uint64_t now = 0;
    uint64_t deadline = now + P;
    std::vector<uint64_t> starts;
    for (int frame = 0; frame < 20; ++frame) {
        starts.push_back(now);
        now += 1000000;
        if (frame == 5) now += 3000000000u;
        FramePacingStep step = frame_pacing_step(now, deadline);
        now += step.sleep_ns;
        deadline = step.next_deadline;
    }
    for (size_t i = 1; i < starts.size(); ++i) {
        uint64_t interval = starts[i] - starts[i - 1];
        if (i == 6) {
            EXPECT_GT(interval, 3000000000u);
        } else {
            EXPECT_EQ(interval, P) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace talvex::test
