// bench_room_echo: a room that echoes every phone's message back to it, for
// comparing the room with another WebSocket server from the same client
// (ws_echo_compare.mjs). Prints the join link on its first line, then polls
// and sends without pausing until its standard input closes. A send the room
// refuses (its queues or byte budget full) is tried again until it is taken,
// so nothing is lost; the refusals are counted on standard error at the end.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "bundle_writer.h"
#include "talvex_network.h"

int main() {
    std::vector<talvex::tools::PackedFile> files{{"index.html", "text/html; charset=utf-8", {'o', 'k'}}};
    std::vector<uint8_t> bundle = talvex::tools::encode_bundle(files);
    uint16_t port = 0;
    TalvexNetworkHost *room = talvex_network_host_start(0, bundle.data(), bundle.size(), &port);
    if (room == nullptr) {
        std::fprintf(stderr, "bench_room_echo: the room did not start\n");
        return 1;
    }
    char link[256];
    size_t length = 0;
    if (talvex_network_host_copy_join_url(room, link, sizeof link, &length) != 0) return 1;
    std::printf("%.*s\n", static_cast<int>(length), link);
    std::fflush(stdout);

    // The comparison closes our standard input when it is done.
    std::atomic<bool> stop{false};
    std::thread watcher([&stop] {
        char byte;
        while (read(STDIN_FILENO, &byte, 1) > 0) {
        }
        stop = true;
    });

    auto event = std::make_unique<HostEvent>();
    unsigned long echoed = 0, refusals = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        if (talvex_network_host_poll(room, event.get()) != 1 || event->kind != TALVEX_EVENT_MESSAGE) continue;
        while (talvex_network_host_send(room, event->connection_id, event->data, event->length) != 0) {
            ++refusals;
            if (stop.load(std::memory_order_relaxed)) break;
        }
        ++echoed;
    }
    watcher.join();
    std::fprintf(stderr, "bench_room_echo: %lu messages echoed, %lu sends refused and tried again, overflow %u\n",
                 echoed, refusals, talvex_network_host_overflow_count(room));
    talvex_network_host_stop(room);
    return 0;
}
