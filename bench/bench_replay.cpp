// bench_replay: replay runs as fast as the machine goes, without pacing or
// rendering.
//
// 1. The real guest: a builder document of 36,000 ticks (ten minutes at
//    60 Hz) with a segment per tick (the clock lane moves every tick) and a
//    checkpoint every 256 ticks, its hashes from a recording pass. Timed:
//    load, start, then per tick the recorded input, the guest's tick entry
//    and the verification. Prints ticks per second, the multiple of real
//    time and the share of the run spent in hashing verifications.
//    Target: at least 20 times real time.
// 2. The fake guest over 1,000,000 ticks, a segment per tick: the cost per
//    tick in each tenth of the run, which must not grow with the position
//    in the document.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "guest/app/guest_entries.h"
#include "guest/snapshot/state_snapshot.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"
#include "runtime/replay/replay_checkpoints.h"
#include "tests/replay/document_builder.h"
#include "tests/replay/fake_guest.h"
#include "tests/replay/recording.h"

using namespace replay_test;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_between(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// Per tick: the recorded input, the tick entry and the verification.
struct Timing {
    double load_s;
    double run_s;
    double hashing_s;  // verifications with a hash due
    int32_t last_result;
    uint64_t ticks_run;
    std::vector<double> part_s;  // the run in `parts` equal parts
};

bool load_and_start(ReplaySession *session, const std::string &text, const PackagedIdentity *identity,
                    const StateDescriptor *descriptor, const ReplaySnapshotAbi &snapshot, Timing *timing) {
    Clock::time_point start = Clock::now();
    int32_t loaded =
        replay_load(session, reinterpret_cast<const uint8_t *>(text.data()), text.size(), identity, descriptor);
    timing->load_s = seconds_between(start, Clock::now());
    if (loaded != 0 || replay_start(session, &snapshot) != 0) {
        fprintf(stderr, "bench_replay: %s: %s\n", session->receipt.code, session->receipt.diagnostic);
        return false;
    }
    return true;
}

Timing run(const std::string &text, const PackagedIdentity *identity, const StateDescriptor *descriptor,
           const GuestUnderTest &guest, uint64_t total_ticks, uint64_t parts) {
    Timing timing = {};
    ReplaySession session;
    replay_init(&session);
    if (!load_and_start(&session, text, identity, descriptor, guest.snapshot, &timing)) {
        timing.last_result = session.receipt.status;
        replay_destroy(&session);
        return timing;
    }
    uint64_t part_ticks = total_ticks / parts;
    Clock::time_point run_start = Clock::now();
    Clock::time_point part_start = run_start;
    for (uint64_t tick = 1; tick <= total_ticks; tick++) {
        if (replay_input_for_tick(&session, tick, guest.host_i32, 768, guest.host_f32, 64) != 0) break;
        guest.tick();
        bool hashed = tick % kReplayCheckpointInterval == 0 || tick == total_ticks;
        Clock::time_point verify_start = hashed ? Clock::now() : Clock::time_point();
        timing.last_result = replay_verify_tick(&session, tick);
        if (hashed) timing.hashing_s += seconds_between(verify_start, Clock::now());
        timing.ticks_run = tick;
        if (tick % part_ticks == 0) {
            Clock::time_point now = Clock::now();
            timing.part_s.push_back(seconds_between(part_start, now));
            part_start = now;
        }
        if (timing.last_result != 0) break;
    }
    timing.run_s = seconds_between(run_start, Clock::now());
    if (timing.last_result != 1) {
        fprintf(stderr, "bench_replay: stopped at tick %llu: %s: %s\n",
                static_cast<unsigned long long>(timing.ticks_run), session.receipt.code, session.receipt.diagnostic);
    }
    replay_destroy(&session);
    return timing;
}

// The real guest bound in a fresh key store, after its main entry.
GuestUnderTest real_guest(void) {
    aot_reset();
    guest_entry_register();
    runtime_bind_host_buffers();
    guest_entry_main();
    const HostBuffers *buffers = runtime_host_buffers();
    return {{nullptr, snapshot_size_thunk, snapshot_write_thunk, snapshot_restore_thunk},
            guest_entry_tick,
            buffers->host_i32,
            buffers->host_f32};
}

bool real_guest_run(void) {
    const uint64_t ticks = 36000;
    GuestUnderTest guest = real_guest();
    DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
    plan.total_ticks = ticks;
    plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[0] = static_cast<int32_t>(16 * tick); };
    std::string text = recorded_document_text(plan, guest);
    Timing t = run(text, &packaged_identity, &packaged_state_descriptor, guest, ticks, 1);
    if (t.last_result != 1) return false;
    double per_second = static_cast<double>(ticks) / t.run_s;
    printf("bench_replay real guest: %llu ticks, document %.1f MB loaded in %.1f ms\n",
           static_cast<unsigned long long>(ticks), static_cast<double>(text.size()) / 1e6, t.load_s * 1e3);
    printf("  %.0f ticks/s = %.1f x real time (target >= 20 x: %s); %.1f us a tick\n", per_second, per_second / 60.0,
           per_second / 60.0 >= 20.0 ? "met" : "MISSED", t.run_s / static_cast<double>(ticks) * 1e6);
    printf("  hashing %.1f%% of the run (%llu hashes, %.2f ms each)\n", 100.0 * t.hashing_s / t.run_s,
           static_cast<unsigned long long>(ticks / kReplayCheckpointInterval + 1),
           t.hashing_s * 1e3 / static_cast<double>(ticks / kReplayCheckpointInterval + 1));
    aot_reset();
    return true;
}

bool fake_guest_run(void) {
    const uint64_t ticks = 1000000;
    const uint64_t parts = 10;
    fake_reset();
    GuestUnderTest guest = {fake_snapshot(), fake_tick, fake.host_i32, fake.host_f32};
    DocumentPlan plan = {};
    plan.identity = fake_identity();
    plan.descriptor = fake_descriptor();
    plan.total_ticks = ticks;
    plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[0] = static_cast<int32_t>(tick); };
    std::string text = recorded_document_text(plan, guest);
    fake_reset();
    Timing t = run(text, fake_identity(), fake_descriptor(), guest, ticks, parts);
    if (t.last_result != 1 || t.part_s.size() != parts) return false;
    printf("bench_replay fake guest: %llu ticks, %llu segments, document %.1f MB loaded in %.0f ms, run %.0f ms\n",
           static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(ticks),
           static_cast<double>(text.size()) / 1e6, t.load_s * 1e3, t.run_s * 1e3);
    printf("  ns a tick by tenth of the run:");
    for (double part : t.part_s) printf(" %.0f", part / static_cast<double>(ticks / parts) * 1e9);
    double growth = t.part_s.back() / t.part_s.front();
    printf("\n  last tenth / first tenth: %.2f (flat: about 1; %s)\n", growth, growth < 2.0 ? "met" : "MISSED");
    return true;
}

}  // namespace

// 1 when a run did not complete; the figures themselves are printed, not
// judged.
int main() {
    bool real_completed = real_guest_run();
    bool fake_completed = fake_guest_run();
    return real_completed && fake_completed ? 0 : 1;
}
