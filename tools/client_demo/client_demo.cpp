// Joins a room with the native client and exchanges messages with it:
// every line read from standard input is sent as one message, and every
// message that arrives is printed. Status changes go to standard error.
//
//     talvex_client_demo 'http://192.168.1.20:40123/#secret=<64 digits>'
//
// The join link carries the room secret: it is never printed.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "talvex_network.h"

namespace {

// Reads what standard input has; false once it has ended.
bool read_input(std::string &pending) {
    char chunk[4096];
    ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending.append(chunk, static_cast<size_t>(got));
    return true;
}

void send_lines(TalvexNetworkClient *client, std::string &pending) {
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        int32_t sent = talvex_network_client_send(client, reinterpret_cast<const uint8_t *>(line.data()), line.size());
        if (sent != 0) std::fprintf(stderr, "send refused (%d)\n", sent);
    }
}

void print_messages(TalvexNetworkClient *client, std::vector<uint8_t> &buffer) {
    int32_t got;
    while ((got = talvex_network_client_poll(client, buffer.data(), buffer.size())) > 0) {
        std::printf("< %.*s\n", got, reinterpret_cast<const char *>(buffer.data()));
        std::fflush(stdout);
    }
}

const char *describe(int32_t status) {
    switch (status) {
        case 0:
            return "idle";
        case 1:
            return "connected";
        case 2:
            return "connecting";
        case -4:
            return "refused by the room";
        default:
            return "unknown";
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <join link>\n", argv[0]);
        return 2;
    }
    TalvexNetworkClient *client = talvex_network_client_create(argv[1], std::strlen(argv[1]));
    if (client == nullptr) {
        std::fprintf(stderr, "not a join link\n");
        return 2;
    }
    talvex_network_client_connect(client);

    std::vector<uint8_t> buffer(TALVEX_NETWORK_MAX_MESSAGE);
    std::string pending;
    int32_t shown = 0;
    bool input_open = true;
    while (input_open) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 50) > 0) input_open = read_input(pending);
        send_lines(client, pending);
        print_messages(client, buffer);
        int32_t status = talvex_network_client_status(client);
        if (status != shown) std::fprintf(stderr, "[%s]\n", describe(status));
        shown = status;
        if (status == -4) break;
    }
    usleep(200 * 1000);  // give the last lines time to go out
    talvex_network_client_destroy(client);
    return 0;
}
