// bench_frame_pacing: the 60 Hz loop's pacing on the real clock.
//
// Runs 600 idle frames through the loop's own wait and reports the frame
// intervals (p50, p99, min, max), then stalls one frame for 100 ms and
// reports the intervals of the 60 frames after it: the stall re-bases the
// deadline, so none of them may come in a burst below 15 ms.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runtime/frame_pacing.h"

namespace {

double ms(uint64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// Frame start times of `frames` frames; `stall_ns` is spent inside frame
// `stall_at`.
std::vector<uint64_t> run_frames(int frames, int stall_at, uint64_t stall_ns) {
    std::vector<uint64_t> starts;
    uint64_t deadline = SDL_GetTicksNS() + kFramePeriodNs;
    for (int frame = 0; frame < frames; ++frame) {
        starts.push_back(SDL_GetTicksNS());
        if (frame == stall_at) SDL_DelayNS(stall_ns);
        deadline = frame_pacing_wait(deadline);
    }
    return starts;
}

std::vector<uint64_t> intervals(const std::vector<uint64_t> &starts, size_t from) {
    std::vector<uint64_t> out;
    for (size_t i = from + 1; i < starts.size(); ++i) out.push_back(starts[i] - starts[i - 1]);
    std::sort(out.begin(), out.end());
    return out;
}

uint64_t percentile(const std::vector<uint64_t> &sorted, double p) {
    size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

}  // namespace

int main() {
    std::vector<uint64_t> idle = intervals(run_frames(601, -1, 0), 0);
    double p50 = ms(percentile(idle, 0.50)), p99 = ms(percentile(idle, 0.99));
    printf("idle frames: %zu intervals  p50 %.4f ms  p99 %.4f ms  min %.4f ms  max %.4f ms\n", idle.size(), p50, p99,
           ms(idle.front()), ms(idle.back()));
    printf("  target: p50 within 0.05 ms of 16.667 ms (%s), p99 within 1 ms (%s)\n",
           p50 > 16.617 && p50 < 16.717 ? "met" : "MISSED", p99 < 17.667 && p99 > 15.667 ? "met" : "MISSED");

    // Frame 0 stalls; intervals from frame 1 on follow the stall.
    std::vector<uint64_t> after = intervals(run_frames(62, 0, 100000000), 1);
    printf("after a 100 ms stall: %zu intervals  min %.4f ms  p50 %.4f ms  max %.4f ms\n", after.size(),
           ms(after.front()), ms(percentile(after, 0.5)), ms(after.back()));
    printf("  target: none below 15 ms (%s)\n", ms(after.front()) >= 15.0 ? "met" : "MISSED");
    return 0;
}
