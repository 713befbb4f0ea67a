// What the room benchmarks share: the program's phone page as the build packs
// it, a host loop that serves the room as the game does, a browser's file
// request, and percentiles.
#ifndef TALVEX_BENCH_BENCH_ROOM_H
#define TALVEX_BENCH_BENCH_ROOM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "talvex_network.h"

namespace talvex::bench {

// A room started through the C interface, serving the program's phone page
// on all interfaces (reached on 127.0.0.1).
struct PageRoom {
    TalvexNetworkHost *handle = nullptr;  // null when it did not start
    uint16_t port = 0;
    std::string secret;              // the join link's secret token
    std::vector<std::string> files;  // the page's files but index.html
    std::string largest_file;        // the path of the page's largest file
    size_t bundle_bytes = 0;
};

// Starts a room with the bundle at `bundle_path`; on failure says why on
// stderr, after `bench`'s name, and gives a null handle.
PageRoom start_page_room(const char *bench, const char *bundle_path);

// The host's side: a 60 Hz loop taking up to 16 events a tick, as the game
// does, and answering every message at once with its own bytes.
class HostLoop {
public:
    explicit HostLoop(TalvexNetworkHost *room);
    ~HostLoop();
    HostLoop(const HostLoop &) = delete;
    HostLoop &operator=(const HostLoop &) = delete;

private:
    void run();

    TalvexNetworkHost *room_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One GET on a connection of its own to 127.0.0.1:port, read to the room's
// close; whether the answer was a 200.
bool fetch(uint16_t port, const std::string &path);

// The value below which a share p (0 to 1) of the values lie; values must
// not be empty.
double percentile(std::vector<double> values, double p);

}  // namespace talvex::bench

#endif
