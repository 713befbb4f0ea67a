// bench_room_join: the time from opening the join link to a seat, for the
// seventh phone of a room whose host and six phones are seated, on loopback.
//
// The room serves the program's own phone page (network_guest.bundle as the
// build packs it). The seventh phone loads it as a browser does: the page
// first, then every other file of the bundle over six connections at a time,
// each on a connection of its own (the room closes each after its answer);
// then it opens its session and sends its join. The host's side answers each
// join with one message from a 60 Hz loop that takes up to 16 events a tick,
// as the game does (bench_room.h). Measured: from the page's first request
// to the session's upgrade answered (the room's own work) and to the join's
// answer (that and the wait for the host's tick); each run starts at a
// moment of its own within the tick, as a phone's does.
// Each run the seventh phone leaves and comes back with its credential, as
// a page loaded again does. The runs are made in a quiet room and while a
// device on the network without the link attacks it in one of three ways:
// 64 connections sending their request heads a byte every 2 s (opened again
// as the room closes them); 72 peers that read their answers and never
// close, asking again at once; 8 peers asking for the page's largest file
// on the smallest receive buffer and never reading it (asking again when
// dropped). The ratio of each attack's median time to the seat to the quiet
// one is its cost to a newcomer (target at most 2), printed, not judged;
// the ratio of the times to the session is printed beside it.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_phone.h"
#include "bench_room.h"
#include "hostile_peers.h"
#include "talvex_network.h"

using talvex::bench::BenchPhone;
using talvex::bench::fetch;
using talvex::bench::HostLoop;
using talvex::bench::percentile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kSeatedPhones = 6;
constexpr uint32_t kSeventhCredential = 7;
constexpr int kRuns = 25;
constexpr size_t kBrowserConnections = 6;
constexpr int kAnswerWaitMs = 60000;
constexpr int kSlowHeads = 64;
constexpr auto kSlowHeadPace = std::chrono::seconds(2);
constexpr int kNeverClosingPeers = 72;
constexpr auto kNeverClosingHold = std::chrono::seconds(3);
constexpr int kSlowReaders = 8;
constexpr double kAttackTargetRatio = 2.0;
constexpr int kHostTickUs = 16667;  // the host loop's 60 Hz

// The page, then the rest of its files six at a time; whether all came.
bool load_page(uint16_t port, const std::vector<std::string> &files) {
    if (!fetch(port, "/")) return false;
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> connections;
    for (size_t c = 0; c < kBrowserConnections; ++c) {
        connections.emplace_back([&] {
            for (size_t i = next++; i < files.size(); i = next++) {
                if (!fetch(port, "/" + files[i])) ok = false;
            }
        });
    }
    for (std::thread &connection : connections) connection.join();
    return ok;
}

// A phone joins and waits for its seat.
bool take_seat(BenchPhone &phone, uint16_t port, const std::string &secret, uint32_t credential) {
    const uint8_t join[4] = {9, 9, 9, 9};
    return phone.join(port, secret, credential) && phone.send(join) && phone.receive(kAnswerWaitMs).has_value();
}

// The times of one phone's runs: to its session open (the room's own work:
// the page's files and the upgrade) and to its seat (that, and the wait for
// the host's next tick).
struct JoinTimes {
    std::vector<double> session_ms;
    std::vector<double> seat_ms;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool run_failed(int run, const std::string &why) {
    std::fprintf(stderr, "bench_room_join: run %d of the seventh phone failed: %s\n", run + 1, why.c_str());
    return false;
}

// The seventh phone opens the link, takes its seat and leaves, kRuns times;
// the times of each. Each run starts at a moment of its own within the
// host's tick, as a phone does: a run started right after the last answer
// would fall in step with the tick and count only whole ticks. False when a
// page did not load or got no seat.
bool seventh_phone_runs(uint16_t port, const std::vector<std::string> &files, const std::string &secret,
                        JoinTimes &times) {
    const uint8_t join[4] = {9, 9, 9, 9};
    std::mt19937 phases(kRuns);
    std::uniform_int_distribution<int> phase_us(0, kHostTickUs - 1);
    for (int run = 0; run < kRuns; ++run) {
        std::this_thread::sleep_for(std::chrono::microseconds(phase_us(phases)));
        BenchPhone seventh;
        const auto opened = Clock::now();
        if (!load_page(port, files)) return run_failed(run, "its page did not load");
        if (!seventh.join(port, secret, kSeventhCredential)) return run_failed(run, seventh.failure());
        times.session_ms.push_back(ms_since(opened));
        if (!seventh.send(join) || !seventh.receive(kAnswerWaitMs).has_value()) {
            return run_failed(run, "it got no seat");
        }
        times.seat_ms.push_back(ms_since(opened));
        seventh.leave();
    }
    return true;
}

}  // namespace

int main() {
    talvex::bench::PageRoom room = talvex::bench::start_page_room("bench_room_join", TALVEX_PHONE_BUNDLE);
    if (room.handle == nullptr) return 1;
    const uint16_t port = room.port;
    const std::string &secret = room.secret;
    const std::vector<std::string> &files = room.files;
    bool ok = true;
    JoinTimes quiet_ms;
    JoinTimes slow_heads_ms;
    JoinTimes never_closing_ms;
    JoinTimes slow_readers_ms;
    {
        HostLoop host(room.handle);
        std::vector<std::unique_ptr<BenchPhone>> seated;
        for (uint32_t n = 1; n <= kSeatedPhones && ok; ++n) {
            seated.push_back(std::make_unique<BenchPhone>());
            ok = load_page(port, files) && take_seat(*seated.back(), port, secret, n);
        }
        ok = ok && seventh_phone_runs(port, files, secret, quiet_ms);
        if (ok) {
            talvex::test::SlowHeads slow(port, kSlowHeads, kSlowHeadPace);
            while (slow.bytes_sent() < kSlowHeads) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ok = seventh_phone_runs(port, files, secret, slow_heads_ms) && slow.open() > 0;
        }
        if (ok) {
            talvex::test::NeverClosingPeers peers(port, kNeverClosingPeers, kNeverClosingHold);
            while (peers.answers() < 2 * kNeverClosingPeers) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ok = seventh_phone_runs(port, files, secret, never_closing_ms) && peers.held() > 0;
        }
        if (ok) {
            talvex::test::SlowReaders readers(port, kSlowReaders, "/" + room.largest_file);
            while (readers.answers_begun() < kSlowReaders) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ok = seventh_phone_runs(port, files, secret, slow_readers_ms) && readers.answers_begun() > 0;
        }
        for (auto &phone : seated) phone->leave();
    }
    talvex_network_host_stop(room.handle);
    if (!ok) {
        std::fprintf(stderr, "bench_room_join: a phone's page did not load or it got no seat\n");
        return 1;
    }
    std::printf("bench_room_join: the seventh phone with six seated, %zu files of %zu bytes, %u hardware threads\n",
                files.size() + 1, room.bundle_bytes, std::thread::hardware_concurrency());
    const double quiet_median = percentile(quiet_ms.seat_ms, 0.5);
    const double quiet_session_median = percentile(quiet_ms.session_ms, 0.5);
    auto report = [&](const std::string &when, const JoinTimes &times, bool against_quiet) {
        std::printf("  %s, %d runs: link opened -> session open: median %.1f ms, p90 %.1f ms;"
                    " -> seat answered: median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                    when.c_str(), kRuns, percentile(times.session_ms, 0.5), percentile(times.session_ms, 0.9),
                    percentile(times.seat_ms, 0.5), percentile(times.seat_ms, 0.9), percentile(times.seat_ms, 1.0));
        if (!against_quiet) return;
        const double ratio = percentile(times.seat_ms, 0.5) / quiet_median;
        std::printf("    median %s / quiet: seat %.2fx (target <= %.0fx: %s), session %.2fx\n", when.c_str(), ratio,
                    kAttackTargetRatio, ratio <= kAttackTargetRatio ? "met" : "missed",
                    percentile(times.session_ms, 0.5) / quiet_session_median);
    };
    report("quiet room", quiet_ms, false);
    report("during " + std::to_string(kSlowHeads) + " slow heads", slow_heads_ms, true);
    report("during " + std::to_string(kNeverClosingPeers) + " peers that never close", never_closing_ms, true);
    report("during " + std::to_string(kSlowReaders) + " slow readers of " + room.largest_file, slow_readers_ms, true);
    std::printf("  quiet median %.1f ms (target < 3000 ms)\n", quiet_median);
    return quiet_median < 3000 ? 0 : 1;
}
