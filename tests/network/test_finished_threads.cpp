// A room joins its connection threads as they finish, also while its
// listener is busy every pass. A thread that has ended but was never joined
// keeps its whole stack mapped, so threads left unjoined show as address
// space the process gains: during a flood of page requests, which keeps the
// listener busy answering them itself, a flood of file requests with a query
// (each answered on a thread of its own, which digests the file) leaves no
// more stacks mapped than the room's connection threads need, however many
// requests it makes.
#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "crypto/sha256.h"
#include "support/flood.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Enough page requests at once that a connection is always waiting to be
// accepted, so no pass of the listener finds nothing to do.
constexpr int kPageFloodThreads = 48;
constexpr int kQueryFloodThreads = 4;
// Far more threads started and ended than the room keeps at once.
constexpr int kQueryRequests = 1500;
// Far past what a quiet machine needs; a loaded one may be slow.
constexpr auto kFloodLimit = 180s;
// Stacks the process may gain during the flood: the room's eight connection
// threads with request slots, as many again on their way out, and as many
// again for the C library's cache of joined threads' stacks and the
// allocators' own growth.
constexpr long kStacksGained = 3 * 8;

std::string hashed_file_request() {
    const std::string app = fixture_file("app.js");
    return get_request("/app.js?hash=" +
                       talvex::net::sha256_hex(reinterpret_cast<const uint8_t *>(app.data()), app.size()));
}

std::string fetch(uint16_t port, const std::string &request) {
    TcpClient client(port);
    client.send_text(request);
    return client.read_to_end(TcpClient::kAnswerWait);
}

// The process's address space in bytes, or -1 when it cannot tell.
long long address_space() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        long long kilobytes = 0;
        if (field == "VmSize:" && status >> kilobytes) return kilobytes * 1024;
    }
    return -1;
}

// The stack a thread gets when it asks for no size of its own, as the
// room's connection threads do.
long long default_stack_size() {
    pthread_attr_t defaults;
    size_t size = 0;
    if (pthread_getattr_default_np(&defaults) != 0) return 0;
    pthread_attr_getstacksize(&defaults, &size);
    pthread_attr_destroy(&defaults);
    return static_cast<long long>(size);
}

}  // namespace

TEST(FinishedConnectionThreads, AreJoinedWhileAPageFloodKeepsTheListenerBusy) {
    // The C library gives threads allocation arenas of their own, 64 MB of
    // address space each, up to eight a core: with one arena for all, the
    // threads' stacks are the only address space threads add.
    mallopt(M_ARENA_MAX, 1);
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    const std::string page = get_request("/");
    const std::string query = hashed_file_request();
    ASSERT_TRUE(served(fetch(room.port(), query)));
    const long long stack = default_stack_size();
    ASSERT_GT(stack, 0);

    Flood pages(room.port(), [&page](uint16_t port) { fetch(port, page); }, kPageFloodThreads);
    Flood queries(room.port(), [&query](uint16_t port) { fetch(port, query); }, kQueryFloodThreads);
    // Every thread of both floods has its stack by now.
    const long long before = address_space();
    ASSERT_GT(before, 0);
    long long most = before;
    const auto deadline = Clock::now() + kFloodLimit;
    while (queries.answered() < kQueryRequests && Clock::now() < deadline) {
        most = std::max(most, address_space());
        std::this_thread::sleep_for(1ms);
    }
    const int answered = queries.answered();
    queries.stop();
    pages.stop();

    EXPECT_GE(answered, kQueryRequests) << "the flood did not flow";
    EXPECT_LE(most - before, kStacksGained * stack)
        << "the process gained " << (most - before) / stack << " stacks' worth of address space during "
        << answered << " requests with a query";
}
