#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "waiting_connections.h"

using namespace talvex::net;

namespace {

// A waiting connection whose peer has sent `sent` (its request and whatever
// follows it); the peer's end is kept in `peers` so the connection stays open.
WaitingConnection arrived_with(const std::string &sent, std::vector<Socket> &peers, uint32_t address = 0x7F000001) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    EXPECT_EQ(write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    peers.emplace_back(ends[1]);
    return WaitingConnections::arrive(Socket(ends[0]), Endpoint{address, 0}, std::chrono::steady_clock::now());
}

std::string request_for(const std::string &path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string path_of(const WaitingConnection &c) {
    const std::string head(c.head.bytes().begin(), c.head.bytes().end());
    return head.substr(4, head.find(' ', 4) - 4);
}

// The order in which the whole requests waiting are answered, all taken,
// while `busy` holds `held` of the room's places and every other address none.
std::vector<std::string> answer_order(WaitingConnections &waiting, uint32_t busy = 0, size_t held = 0) {
    auto anything = [](const WaitingConnection &) { return true; };
    auto holdings = [busy, held](uint32_t address) { return address == busy ? held : size_t{0}; };
    std::vector<std::string> order;
    while (std::optional<WaitingConnection> next = waiting.take_next_whole(anything, holdings))
        order.push_back(path_of(*next));
    return order;
}

}  // namespace

// A device asking again and again with a byte past each head, from the same
// address as a newcomer, stands behind the newcomer's requests however many
// of its own came first; among themselves each kind keeps its arrival order.
TEST(WaitingConnections, RequestsThatSentOnlyTheirHeadsAreAnsweredFirst) {
    std::vector<Socket> peers;
    WaitingConnections waiting;
    waiting.add(arrived_with(request_for("/flood-1") + "X", peers));
    waiting.add(arrived_with(request_for("/flood-2") + "X", peers));
    waiting.add(arrived_with(request_for("/page"), peers));
    waiting.add(arrived_with(request_for("/flood-3") + "X", peers));
    waiting.add(arrived_with(request_for("/style.css"), peers));
    waiting.add(arrived_with("GET /unfinished HTTP/1.1\r\n", peers));

    EXPECT_EQ(answer_order(waiting),
              (std::vector<std::string>{"/page", "/style.css", "/flood-1", "/flood-2", "/flood-3"}));
    EXPECT_EQ(waiting.size(), 1u);  // the head still arriving waits on
}

// What the caller cannot start now (a session while every slot is busy)
// is passed over, whatever its kind, and the next one it can is taken.
TEST(WaitingConnections, ARequestTheCallerCannotStartIsPassedOver) {
    std::vector<Socket> peers;
    WaitingConnections waiting;
    waiting.add(arrived_with(request_for("/flood") + "X", peers));
    waiting.add(arrived_with(request_for("/session"), peers));
    std::optional<WaitingConnection> next = waiting.take_next_whole(
        [](const WaitingConnection &c) { return path_of(c) != "/session"; }, [](uint32_t) { return size_t{0}; });
    ASSERT_TRUE(next);
    EXPECT_EQ(path_of(*next), "/flood");
    EXPECT_EQ(waiting.size(), 1u);
}

// An address holding many of the room's places stands behind one holding
// fewer, however early it came; from addresses holding alike, arrival decides.
TEST(WaitingConnections, TheAddressHoldingTheLeastIsAnsweredFirst) {
    constexpr uint32_t kDevice = 0xC0A80002;
    constexpr uint32_t kPhone = 0xC0A80003;
    constexpr uint32_t kOtherPhone = 0xC0A80004;
    std::vector<Socket> peers;
    WaitingConnections waiting;
    waiting.add(arrived_with(request_for("/device-1"), peers, kDevice));
    waiting.add(arrived_with(request_for("/device-2"), peers, kDevice));
    waiting.add(arrived_with(request_for("/phone"), peers, kPhone));
    waiting.add(arrived_with(request_for("/other-phone"), peers, kOtherPhone));

    EXPECT_EQ(answer_order(waiting, kDevice, 40),
              (std::vector<std::string>{"/phone", "/other-phone", "/device-1", "/device-2"}));
}
