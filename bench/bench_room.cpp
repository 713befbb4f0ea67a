/*
 * Sets up a room from a bundle on disk and gives the benchmarks something to serve it and load it
 * with. start_page_room hands out the handle, port and secret; a HostLoop then polls that handle
 * on its own thread. The loop must be destroyed before the room is stopped, since its thread uses
 * the handle until joined.
 */
#include "bench_room.h"

#include "bench_phone.h"
#include "guest_bundle.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace talvex::bench {

PageRoom start_page_room(const char *bench, const char *bundle_path) {
    std::ifstream in(bundle_path, std::ios::binary);
    const std::vector<uint8_t> bundle{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PageRoom room;
    net::BundleResult parsed = net::parse_guest_bundle(bundle.data(), bundle.size());
    // Parsed here just to list the files and find the largest; the host is started from the raw
    // bytes.
    if (!std::holds_alternative<net::PathMap>(parsed)) {
        std::fprintf(stderr, "%s: cannot read %s\n", bench, bundle_path);
        return room;
    }
    size_t largest = 0;
    for (const auto &[path, entry] : std::get<net::PathMap>(parsed)) {
        if (path != "index.html") room.files.push_back(path);
        // On equal sizes the first file found stays the largest.
        if (entry.data.size() > largest) {
            largest = entry.data.size();
            room.largest_file = path;
        }
    }
    room.bundle_bytes = bundle.size();
    room.handle = talvex_network_host_start(0, bundle.data(), bundle.size(), &room.port);
    char link[256];
    size_t length = 0;
    if (room.handle == nullptr || talvex_network_host_copy_join_url(room.handle, link, sizeof link, &length) != 0) {
        std::fprintf(stderr, "%s: the room did not start\n", bench);
        talvex_network_host_stop(room.handle);
        room.handle = nullptr;
        return room;
    }
    room.secret = secret_token_of_link(std::string(link, length));
    return room;
}

// thread_ is declared last in the class, so room_ and stop_ are ready before run starts.
HostLoop::HostLoop(TalvexNetworkHost *room) : room_(room), thread_([this] { run(); }) {}

HostLoop::~HostLoop() {
    stop_ = true;
    // The loop checks stop_ once a tick, so this can wait out a sleep of about 17 ms.
    thread_.join();
}

void HostLoop::run() {
    auto event = std::make_unique<HostEvent>();
    auto tick = std::chrono::steady_clock::now();
    while (!stop_) {
        for (int i = 0; i < 16 && talvex_network_host_poll(room_, event.get()) == 1; ++i) {
            if (event->kind == TALVEX_EVENT_MESSAGE)
                talvex_network_host_send(room_, event->connection_id, event->data, event->length);
        }
        // Counted from the previous deadline, not from now, so the time spent on events does not
        // slow the rate; after a late tick the loop catches up without sleeping.
        tick += std::chrono::nanoseconds(16666667);
        std::this_thread::sleep_until(tick);
    }
}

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
        // The status text checked below is 15 characters, so only the answer's start is kept and
        // the rest is read and dropped.
        if (head.size() < 16) head.append(buffer, static_cast<size_t>(std::min<ssize_t>(n, 16)));
    }
    close(fd);
    // n is 0 only when the room closed the connection in order; a receive error leaves it
    // negative.
    return ok && n == 0 && head.rfind("HTTP/1.1 200 OK", 0) == 0;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank: with 200 values, p = 0.99 gives 197.01 + 0.5, so index 197, the
    // third largest.
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace talvex::bench
