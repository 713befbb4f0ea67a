/*
 * Turns the current time and a deadline into a sleep length and the next deadline, with the
 * arithmetic kept apart from the clock and the sleep.
 */
#include "runtime/frame_pacing.h"

#include <SDL3/SDL.h>

FramePacingStep frame_pacing_step(uint64_t now, uint64_t deadline) {
    if (now < deadline) return {deadline - now, deadline + kFramePeriodNs};
    if (now - deadline < kFramePeriodNs) return {0, deadline + kFramePeriodNs};
    // Sleeping one period ends at now + 1 period, which leaves the next frame a full period before
    // its deadline.
    return {kFramePeriodNs, now + 2 * kFramePeriodNs};
}

uint64_t frame_pacing_wait(uint64_t deadline) {
    FramePacingStep step = frame_pacing_step(SDL_GetTicksNS(), deadline);
    if (step.sleep_ns > 0) SDL_DelayPrecise(step.sleep_ns);
    return step.next_deadline;
}
