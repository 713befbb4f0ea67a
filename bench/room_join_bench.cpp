// bench_room_join: the time from opening the join link to a seat, for the
// seventh phone of a room whose host and six phones are seated, on loopback.
//
// The room serves the program's own phone page (network_guest.bundle as the
// build packs it). The seventh phone loads it as a browser does: the page
// first, then every other file of the bundle over six connections at a time,
// each on a connection of its own (the room closes each after its answer);
// then it opens its session and sends its join. The host's side answers each
// join with one message from a 60 Hz loop that takes up to 16 events a tick,
// as the game does. Measured: from the page's first request to the answer.
// Each run the seventh phone leaves and comes back with its credential, as
// a page loaded again does. The runs are made twice: in a quiet room, and
// while a device on the network without the link keeps 64 connections
// sending their request heads a byte every 2 s (opened again as the room
// closes them); the ratio of the two medians is the slow heads' cost to a
// newcomer (target at most 2).
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_phone.h"
#include "guest_bundle.h"
#include "hostile_peers.h"
#include "talvex_network.h"

using talvex::bench::BenchPhone;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kSeatedPhones = 6;
constexpr uint32_t kSeventhCredential = 7;
constexpr int kRuns = 25;
constexpr size_t kBrowserConnections = 6;
constexpr int kAnswerWaitMs = 60000;
constexpr int kSlowHeads = 64;
constexpr auto kSlowHeadPace = std::chrono::seconds(2);
constexpr double kSlowHeadsTargetRatio = 2.0;

std::vector<uint8_t> read_bundle() {
    std::ifstream in(TALVEX_PHONE_BUNDLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The host's side: a 60 Hz loop taking up to 16 events a tick and answering
// every message with one message.
class HostLoop {
public:
    explicit HostLoop(TalvexNetworkHost *room) : room_(room), thread_([this] { run(); }) {}
    ~HostLoop() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        HostEvent event{};
        const uint8_t seat[4] = {1, 2, 3, 4};
        auto tick = Clock::now();
        while (!stop_) {
            for (int i = 0; i < 16 && talvex_network_host_poll(room_, &event) == 1; ++i) {
                if (event.kind == TALVEX_EVENT_MESSAGE) talvex_network_host_send(room_, event.connection_id, seat, 4);
            }
            tick += std::chrono::nanoseconds(16666667);
            std::this_thread::sleep_until(tick);
        }
    }

    TalvexNetworkHost *room_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One GET on a connection of its own, read to the room's close; whether the
// answer was a 200.
bool fetch(uint16_t port, const std::string &path) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        return false;
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    bool ok = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    std::string head;
    char buffer[16384];
    ssize_t n = 0;
    while (ok && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
        if (head.size() < 16) head.append(buffer, static_cast<size_t>(std::min<ssize_t>(n, 16)));
    }
    close(fd);
    return ok && n == 0 && head.rfind("HTTP/1.1 200 OK", 0) == 0;
}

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

// The seventh phone opens the link, takes its seat and leaves, kRuns times;
// the time of each. False when a page did not load or got no seat.
bool seventh_phone_runs(uint16_t port, const std::vector<std::string> &files, const std::string &secret,
                        std::vector<double> &ms) {
    for (int run = 0; run < kRuns; ++run) {
        BenchPhone seventh;
        const auto opened = Clock::now();
        if (!load_page(port, files) || !take_seat(seventh, port, secret, kSeventhCredential)) return false;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - opened).count());
        seventh.leave();
    }
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main() {
    const std::vector<uint8_t> bundle = read_bundle();
    talvex::net::BundleResult parsed = talvex::net::parse_guest_bundle(bundle.data(), bundle.size());
    if (!std::holds_alternative<talvex::net::PathMap>(parsed)) {
        std::fprintf(stderr, "bench_room_join: cannot read %s\n", TALVEX_PHONE_BUNDLE);
        return 1;
    }
    std::vector<std::string> files;
    for (const auto &[path, entry] : std::get<talvex::net::PathMap>(parsed)) {
        if (path != "index.html") files.push_back(path);
    }

    uint16_t port = 0;
    TalvexNetworkHost *room = talvex_network_host_start(0, bundle.data(), bundle.size(), &port);
    char link[256];
    size_t length = 0;
    if (room == nullptr || talvex_network_host_copy_join_url(room, link, sizeof link, &length) != 0) {
        std::fprintf(stderr, "bench_room_join: the room did not start\n");
        return 1;
    }
    const std::string secret = talvex::bench::secret_token_of_link(std::string(link, length));
    bool ok = true;
    std::vector<double> quiet_ms;
    std::vector<double> slow_heads_ms;
    {
        HostLoop host(room);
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
        for (auto &phone : seated) phone->leave();
    }
    talvex_network_host_stop(room);
    if (!ok) {
        std::fprintf(stderr, "bench_room_join: a phone's page did not load or it got no seat\n");
        return 1;
    }
    std::printf("bench_room_join: the seventh phone with six seated, %zu files of %zu bytes, %u hardware threads\n",
                files.size() + 1, bundle.size(), std::thread::hardware_concurrency());
    auto report = [](const char *when, const std::vector<double> &ms) {
        std::printf("  %s: link opened -> seat answered, %d runs: median %.1f ms, p90 %.1f ms, max %.1f ms\n", when,
                    kRuns, percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 1.0));
    };
    report("quiet room", quiet_ms);
    report("during 64 slow heads", slow_heads_ms);
    const double ratio = percentile(slow_heads_ms, 0.5) / percentile(quiet_ms, 0.5);
    std::printf("  median during slow heads / quiet: %.2fx (target <= %.0fx); quiet median target < 3000 ms\n", ratio,
                kSlowHeadsTargetRatio);
    return percentile(quiet_ms, 0.5) < 3000 && ratio <= kSlowHeadsTargetRatio ? 0 : 1;
}
