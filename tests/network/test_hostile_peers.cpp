// A device on the room's network without the private link keeps no phone
// out: while it sends request heads a byte at a time, opens connections and
// closes or resets them before their heads are whole, reads its answers and
// never closes, or asks for a large file and never reads it, a newcomer's
// page files are served and its session is joined, with the attack still
// going.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/bundle_bytes.h"
#include "support/hostile_peers.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"
#include "support/ws_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;

namespace {

// The attacks go on until the newcomer is done, however long that takes;
// each answer is waited for TcpClient::kAnswerWait.
constexpr auto kAnswerWait = TcpClient::kAnswerWait;
// A page's files asked for at once, each on a connection of its own.
constexpr int kPageFiles = 6;
constexpr auto kSlowHeadPace = 200ms;

// A newcomer opens the page as a browser does (its files at once, each on a
// connection of its own; a file the room closes unanswered is not asked
// again) and then its session. True when every file came and the session
// was accepted.
bool newcomer_loads_and_joins(Room &room, int credential) {
    std::vector<std::unique_ptr<TcpClient>> files;
    for (int i = 0; i < kPageFiles; ++i) {
        files.push_back(std::make_unique<TcpClient>(room.port()));
        files.back()->send_text(get_request(i == 0 ? "/" : "/app.js"));
    }
    int answered = 0;
    for (auto &file : files) answered += served(file->read_to_end(kAnswerWait)) ? 1 : 0;
    EXPECT_EQ(answered, kPageFiles);
    WsClient phone(room.port());
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), credential);
    const bool joined = session_accepted(phone.upgrade(options));
    EXPECT_TRUE(joined);
    return answered == kPageFiles && joined;
}

// Takes the room's events as the game does, all through a test, so that a
// long attack cannot fill the queue, and counts them by kind.
class EventTally {
public:
    explicit EventTally(Room &room) : room_(room), thread_([this] { run(); }) {}
    ~EventTally() { stop(); }

    void stop() {
        taking_ = false;
        if (thread_.joinable()) thread_.join();
    }
    int of_kind(uint32_t kind) const { return kind < kinds_.size() ? kinds_[kind].load() : 0; }
    // Waits until `count` events of `kind` have come (an event is posted
    // just after its answer is written); false after kAnswerWait.
    bool wait_for(uint32_t kind, int count) const {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
        while (of_kind(kind) < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return of_kind(kind) >= count;
    }

private:
    void run() {
        while (taking_) {
            // A slice at a time, so that stop() is seen.
            room_.poll_at_game_pace(
                [this](const PolledEvent &event) {
                    if (event.kind < kinds_.size()) ++kinds_[event.kind];
                    return taking_.load();
                },
                std::chrono::seconds(1));
        }
    }

    Room &room_;
    std::array<std::atomic<int>, 8> kinds_{};
    std::atomic<bool> taking_{true};
    std::thread thread_;
};

// A room with `attackers` slow heads sending, every one of them begun.
struct RoomUnderSlowHeads {
    explicit RoomUnderSlowHeads(int attackers) : slow(room.port(), attackers, kSlowHeadPace) {
        while (slow.bytes_sent() < static_cast<uint64_t>(attackers)) std::this_thread::sleep_for(10ms);
    }

    Room room;
    EventTally events{room};
    SlowHeads slow;
};

}  // namespace

// 128 slow heads fill the room's waiting places exactly; 200 keep taking the
// places of those the room lets go. Either way a newcomer is served while
// the slow heads are still open and still sending. So is one that connected
// first and sends its head only a while later, as a browser on a loaded
// machine may: its silent connection waits beside the slow heads, however
// many of them come and go meanwhile.
TEST(HostilePeers, ANewcomerIsServedAndJoinsDuringSlowHeads) {
    for (int attackers : {128, 200}) {
        SCOPED_TRACE(std::to_string(attackers) + " slow heads");
        RoomUnderSlowHeads attacked(attackers);
        Room &room = attacked.room;
        SlowHeads &slow = attacked.slow;
        ASSERT_NE(room.handle(), nullptr);

        TcpClient late(room.port());
        const uint64_t bytes_before = slow.bytes_sent();
        ASSERT_TRUE(newcomer_loads_and_joins(room, 1));
        // The late one's head comes after two more rounds of the slow heads'
        // bytes.
        while (slow.bytes_sent() < bytes_before + 2 * static_cast<uint64_t>(attackers)) {
            std::this_thread::sleep_for(10ms);
        }
        late.send_text(get_request("/"));
        EXPECT_TRUE(served(late.read_to_end(kAnswerWait))) << "the late head's connection was let go";
        const uint64_t bytes_by_then = slow.bytes_sent();
        const int open_by_then = slow.open();
        // Still going: more bytes come after the newcomers are done.
        while (slow.bytes_sent() == bytes_by_then) std::this_thread::sleep_for(10ms);
        slow.stop();
        EXPECT_GE(open_by_then, attackers / 2) << "the slow heads were not open any more";
        EXPECT_TRUE(attacked.events.wait_for(1, 1));
        EXPECT_TRUE(attacked.events.wait_for(2, kPageFiles + 1));
        EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
    }
}

// Several threads connecting, sending a few bytes and closing or resetting
// as fast as they can: a newcomer is served and joins during the churn.
TEST(HostilePeers, ANewcomerIsServedAndJoinsDuringCloseAndResetChurn) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    EventTally events(room);
    ClosingChurn churn(room.port(), 4);
    while (churn.cycles() < 200) std::this_thread::sleep_for(1ms);

    ASSERT_TRUE(newcomer_loads_and_joins(room, 1));
    const uint64_t cycles_by_then = churn.cycles();
    while (churn.cycles() < cycles_by_then + 100) std::this_thread::sleep_for(1ms);
    churn.stop();
    EXPECT_TRUE(events.wait_for(1, 1));
    EXPECT_TRUE(events.wait_for(2, kPageFiles));
    events.stop();
    EXPECT_EQ(events.of_kind(5), 0) << "a connection closed before its head was whole cost the game an event";
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

// 1,000 plain connect-and-close cycles 1 ms apart, every other one ending in
// a reset, with newcomers asking for the page all along: none is refused,
// and the closed connections cost the game no event at all.
TEST(HostilePeers, ConnectAndCloseCyclesRefuseNoNewcomer) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    EventTally events(room);
    std::atomic<bool> cycling{true};
    std::thread cycles([&] {
        for (int n = 0; n < 1000; ++n) {
            connect_send_and_close(room.port(), "", n % 2 == 1);
            std::this_thread::sleep_for(1ms);
        }
        cycling = false;
    });
    int newcomers = 0, served_newcomers = 0;
    while (cycling || newcomers == 0) {
        TcpClient newcomer(room.port());
        newcomer.send_text(get_request("/"));
        ++newcomers;
        served_newcomers += served(newcomer.read_to_end(kAnswerWait)) ? 1 : 0;
        // The next newcomer comes once the game has taken this one's event,
        // so that any overflow is the cycles' doing, not served files coming
        // faster than the game takes their events.
        if (!events.wait_for(2, newcomers)) break;
    }
    cycles.join();
    EXPECT_EQ(served_newcomers, newcomers);
    EXPECT_TRUE(events.wait_for(2, newcomers));
    events.stop();
    EXPECT_EQ(events.of_kind(2), newcomers);
    EXPECT_EQ(events.of_kind(5) + events.of_kind(6), 0);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

// 72 peers each ask for the page with a byte beyond the head, read the answer
// to its end and keep the connection open, asking again at once: waiting for
// them to close costs the room their sockets alone, so a newcomer is served
// and joins while they still hold connections open and still get answers.
TEST(HostilePeers, ANewcomerIsServedAndJoinsDuringPeersThatNeverClose) {
    constexpr int kPeers = 72;
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    EventTally events(room);
    NeverClosingPeers peers(room.port(), kPeers, 3s);
    // Two rounds of the room's request slots answered and held open.
    while (peers.answers() < 16) std::this_thread::sleep_for(10ms);

    ASSERT_TRUE(newcomer_loads_and_joins(room, 1));
    const int held_by_then = peers.held();
    const uint64_t answers_by_then = peers.answers();
    while (peers.answers() == answers_by_then) std::this_thread::sleep_for(10ms);
    peers.stop();
    EXPECT_GT(held_by_then, 0) << "the peers held no connection open";
    EXPECT_TRUE(events.wait_for(1, 1));
}

// Eight peers ask for a large file on the smallest receive buffer and never
// read a byte: the rest of their answers costs the room their sockets alone,
// so a newcomer is served and joins while every one of them still waits on
// its answer, long before the answers' deadline lets them go.
TEST(HostilePeers, ANewcomerIsServedAndJoinsDuringSlowReaders) {
    constexpr int kReaders = 8;
    // Its answer's deadline is 10 s + 1 s per 256 KiB: some 26 s, which the
    // newcomer must not need.
    constexpr size_t kLargeFile = 4 * 1024 * 1024;
    Room room(make_bundle({{"index.html", "text/html", bytes_of("<p>")},
                           {"app.js", "text/javascript", bytes_of("export {};")},
                           {"big.bin", "application/octet-stream", std::vector<uint8_t>(kLargeFile, 'b')}}));
    ASSERT_NE(room.handle(), nullptr);
    EventTally events(room);
    SlowReaders readers(room.port(), kReaders, "/big.bin");
    while (readers.answers_begun() < kReaders) std::this_thread::sleep_for(10ms);

    ASSERT_TRUE(newcomer_loads_and_joins(room, 1));
    EXPECT_EQ(readers.dropped(), 0u) << "the newcomer was served only once the slow readers were let go";
    EXPECT_EQ(readers.answers_begun(), kReaders);
    readers.stop();
    EXPECT_TRUE(events.wait_for(1, 1));
    EXPECT_TRUE(events.wait_for(2, kPageFiles));
}
