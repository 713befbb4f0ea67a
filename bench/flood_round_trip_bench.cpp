// bench_flood_round_trip: a seated phone's round trip through the game while
// a device on the room's network, without the link, fetches the page's files
// as fast as it can from 20 connections at once, next to the same round trip
// in a quiet room, on loopback.
//
// The room serves the program's own phone page (network_guest.bundle as the
// build packs it). The host's side is a 60 Hz loop that takes up to 16 events
// a tick, as the game does, and answers each message at once. The seated
// phone sends a message every 50 ms and times each answer. Printed: the
// round trip's median and p99 in a quiet room and during the flood, the files
// the flood was served a second, and the ratio of the two p99s (target: at
// most 2x). It fails only when the phone lost an answer.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_phone.h"
#include "bench_room.h"
#include "talvex_network.h"

using talvex::bench::BenchPhone;
using talvex::bench::fetch;
using talvex::bench::HostLoop;
using talvex::bench::percentile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRoundTrips = 200;
constexpr auto kBetweenMessages = std::chrono::milliseconds(50);
constexpr int kFloodConnections = 20;
constexpr int kAnswerWaitMs = 60000;
constexpr double kTargetRatio = 2.0;

// The page's files fetched round and round from many connections at once.
class FileFlood {
public:
    FileFlood(uint16_t port, const std::vector<std::string> &files) {
        for (int c = 0; c < kFloodConnections; ++c) {
            threads_.emplace_back([this, port, &files, c] {
                for (size_t i = static_cast<size_t>(c); on_; ++i) {
                    fetch(port, "/" + files[i % files.size()]);
                    ++fetched_;
                }
            });
        }
    }
    ~FileFlood() {
        on_ = false;
        for (std::thread &thread : threads_) thread.join();
    }
    uint64_t fetched() const { return fetched_; }

private:
    std::atomic<bool> on_{true};
    std::atomic<uint64_t> fetched_{0};
    std::vector<std::thread> threads_;
};

// The seated phone's round trips, in milliseconds; empty when one got no
// answer.
std::vector<double> round_trips(BenchPhone &phone) {
    std::vector<double> ms;
    for (int n = 0; n < kRoundTrips; ++n) {
        const uint8_t message[4] = {static_cast<uint8_t>(n), 1, 2, 3};
        const auto sent = Clock::now();
        if (!phone.send(message)) return {};
        std::optional<std::vector<uint8_t>> answer = phone.receive(kAnswerWaitMs);
        if (!answer || answer->size() != sizeof message || (*answer)[0] != message[0]) return {};
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(kBetweenMessages);
    }
    return ms;
}

}  // namespace

int main() {
    talvex::bench::PageRoom room = talvex::bench::start_page_room("bench_flood_round_trip", TALVEX_PHONE_BUNDLE);
    if (room.handle == nullptr) return 1;
    std::vector<std::string> files = room.files;
    files.push_back("");  // the page itself, "/"
    std::vector<double> quiet;
    std::vector<double> flooded;
    double files_per_second = 0;
    {
        HostLoop host(room.handle);
        BenchPhone seated;
        if (seated.join(room.port, room.secret, 1)) {
            quiet = round_trips(seated);
            FileFlood flood(room.port, files);
            const auto began = Clock::now();
            flooded = round_trips(seated);
            const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
            files_per_second = static_cast<double>(flood.fetched()) / seconds;
        }
        seated.leave();
    }
    talvex_network_host_stop(room.handle);
    if (quiet.empty() || flooded.empty()) {
        std::fprintf(stderr, "bench_flood_round_trip: the seated phone got no seat or lost an answer\n");
        return 1;
    }
    const double ratio = percentile(flooded, 0.99) / percentile(quiet, 0.99);
    std::printf("bench_flood_round_trip: a seated phone's round trip through a 60 Hz game, %d each way, "
                "%u hardware threads\n",
                kRoundTrips, std::thread::hardware_concurrency());
    std::printf("  quiet room:                 median %.1f ms, p99 %.1f ms\n", percentile(quiet, 0.5),
                percentile(quiet, 0.99));
    std::printf("  during a file flood (%d connections, %.0f files/s): median %.1f ms, p99 %.1f ms\n",
                kFloodConnections, files_per_second, percentile(flooded, 0.5), percentile(flooded, 0.99));
    // The tail also holds the machine's own delays (the flood's 20 clients
    // run on it too), so a missed target is reported, not failed.
    std::printf("  p99 flooded / quiet: %.2fx (target <= %.0fx: %s)\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "missed");
    return 0;
}
