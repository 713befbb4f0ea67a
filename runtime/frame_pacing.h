// Pacing of the 60 Hz loop against an absolute deadline on SDL's nanosecond
// clock. An overrun shorter than a period is absorbed by skipping the
// sleep; a longer stall (such as the modal join card) re-bases the deadline
// two periods ahead instead of running frames back to back to catch up.
#pragma once

#include <cstdint>

inline constexpr uint64_t kFramePeriodNs = 16666667;

struct FramePacingStep {
    uint64_t sleep_ns;       // how long to sleep now
    uint64_t next_deadline;  // the deadline after the sleep
};

// The step for a frame that ended at `now` against `deadline`.
FramePacingStep frame_pacing_step(uint64_t now, uint64_t deadline);

// Sleeps as the step for the current time says and returns the next deadline.
uint64_t frame_pacing_wait(uint64_t deadline);
