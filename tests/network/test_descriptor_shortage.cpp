// Running out of file descriptors for a while is not the room's end: a
// device that holds more connections than the process may open keeps no
// phone out once it lets go, the seated phones play on all along, the room
// reports that it is accepting only while it is, and a session that cannot
// get what it needs is refused without taking the process down.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/descriptor_limit.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"
#include "support/ws_client.h"
#include "waiting_connections.h"

using namespace talvex::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kAnswerWait = TcpClient::kAnswerWait;

// The next event of `kind`, passing over events of other kinds.
std::optional<PolledEvent> next_event_of_kind(Room &room, uint32_t kind) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (std::chrono::steady_clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        std::optional<PolledEvent> event = room.next_event(left);
        if (event && event->kind == kind) return event;
    }
    return std::nullopt;
}

// A seated phone's message reaches the game, and the game's answer reaches
// the phone.
void expect_round_trip(Room &room, WsClient &phone, uint32_t id) {
    ASSERT_TRUE(phone.send_message({7, 8, 9}));
    std::optional<PolledEvent> message = next_event_of_kind(room, 3);
    ASSERT_TRUE(message) << "the seated phone's message did not reach the game";
    EXPECT_EQ(message->connection_id, id);
    EXPECT_EQ(message->data, "\x07\x08\x09");
    const uint8_t answer[] = {4, 5, 6};
    ASSERT_EQ(talvex_network_host_send(room.handle(), id, answer, sizeof answer), 0);
    talvex::ws::Event event = phone.next(kAnswerWait);
    ASSERT_EQ(event.kind, talvex::ws::EventKind::message) << "the game's answer did not reach the seated phone";
    EXPECT_EQ(std::string(event.payload.begin(), event.payload.end()), "\x04\x05\x06");
}

// A browser opening the page: each of its files at once on a connection of
// its own, then its session. True when every file came and it joined.
bool page_opens_and_joins(Room &room, int credential) {
    const std::vector<std::string> files = {"/", "/app.js", "/assets/style.css"};
    std::vector<std::unique_ptr<TcpClient>> asked;
    for (const std::string &file : files) {
        asked.push_back(std::make_unique<TcpClient>(room.port()));
        asked.back()->send_text(get_request(file));
    }
    size_t answered = 0;
    for (auto &file : asked) answered += served(file->read_to_end(kAnswerWait)) ? 1 : 0;
    EXPECT_EQ(answered, files.size()) << "page files served";
    WsClient phone(room.port());
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), credential);
    const bool joined = session_accepted(phone.upgrade(options));
    EXPECT_TRUE(joined);
    return answered == files.size() && joined;
}

// Reads the room's status all through a test, as the game does every tick.
class StatusWatch {
public:
    explicit StatusWatch(const Room &room) : thread_([this, &room] { run(room); }) {}
    ~StatusWatch() { stop(); }

    void stop() {
        watching_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // How many readings were taken, and how many of them were not 1.
    int readings() const { return readings_.load(); }
    int not_accepting() const { return not_accepting_.load(); }

private:
    void run(const Room &room) {
        while (watching_) {
            if (talvex_network_host_status(room.handle()) != 1) ++not_accepting_;
            ++readings_;
            std::this_thread::sleep_for(1ms);
        }
    }

    std::atomic<bool> watching_{true};
    std::atomic<int> readings_{0};
    std::atomic<int> not_accepting_{0};
    std::thread thread_;
};

// The local port of a socket, or 0 when it has none.
uint16_t local_port(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sin_family != AF_INET) return 0;
    return ntohs(address.sin_port);
}

// The port of a socket's peer, or 0 when it has none.
uint16_t peer_port(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sin_family != AF_INET) return 0;
    return ntohs(address.sin_port);
}

// Whether the room has taken every one of `clients` from its backlog: for
// each, the process holds the room's end of it.
bool room_took_all(const Room &room, const std::vector<std::unique_ptr<TcpClient>> &clients) {
    std::vector<uint16_t> taken;
    each_open_descriptor([&](int fd) {
        if (local_port(fd) == room.port()) taken.push_back(peer_port(fd));
    });
    for (const auto &client : clients) {
        if (std::find(taken.begin(), taken.end(), local_port(client->fd())) == taken.end()) return false;
    }
    return true;
}

}  // namespace

// A device holds connections it never speaks on while the process has no
// descriptor left (the rest of the table is taken). A connection that comes
// then still gets its answer (a silent one gives way to it), the seated
// phone plays on, and once the device lets go and descriptors are back a new
// phone opens the page and joins, all with the status at 1.
//
// The table is filled only once the room holds the device's connections:
// filled with the device's own connections instead, each descriptor a
// silent one gave way with could go to the device's next connection rather
// than to the room, and on a loaded machine the room could be left with no
// silent connection to let go of. A silent connection is also closed when
// its waiting time runs out, which frees a descriptor without any giving
// way: an attempt whose answer came only after that time shows nothing, and
// is made again.
TEST(DescriptorShortage, TheRoomAcceptsAgainAfterTheDescriptorsRanOut) {
    constexpr size_t kDeviceConnections = 16;
    const auto silent_wait = std::chrono::milliseconds(talvex::net::kRequestHeadDeadlineMs);
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    StatusWatch status(room);
    WsClient seated(room.port());
    const uint32_t seated_id = open_session(room, seated, 1);
    ASSERT_NE(seated_id, 0u);

    bool shown = false;
    const auto attempts_until = std::chrono::steady_clock::now() + kAnswerWait;
    while (!shown && std::chrono::steady_clock::now() < attempts_until) {
        TcpClient late{TcpClient::Unconnected{}};
        ASSERT_TRUE(late.connected());
        LoweredDescriptorLimit limit(64);
        ASSERT_TRUE(limit.lowered());
        const auto device_came = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<TcpClient>> held;
        while (held.size() < kDeviceConnections) {
            held.push_back(std::make_unique<TcpClient>(room.port()));
            ASSERT_TRUE(held.back()->connected());
        }
        const auto taken_by = std::chrono::steady_clock::now() + kAnswerWait;
        while (!room_took_all(room, held) && std::chrono::steady_clock::now() < taken_by) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(room_took_all(room, held)) << "the room did not take the device's connections";
        DescriptorFill rest_of_the_process;
        ASSERT_TRUE(rest_of_the_process.full());
        // No descriptor is left for the listener to take this one with.
        ASSERT_TRUE(late.connect_to(room.port()));
        late.send_text(get_request("/"));
        const bool answered = served(late.read_to_end(kAnswerWait));
        if (std::chrono::steady_clock::now() - device_came >= silent_wait) continue;
        shown = true;
        EXPECT_TRUE(answered) << "a connection that came with no descriptor left";
        expect_round_trip(room, seated, seated_id);
        held.clear();
        rest_of_the_process.give_back(rest_of_the_process.held());
        EXPECT_TRUE(page_opens_and_joins(room, 2)) << "after the descriptors came back";
    }
    ASSERT_TRUE(shown) << "no answer came before the device's connections waited their whole time";
    expect_round_trip(room, seated, seated_id);
    status.stop();
    EXPECT_GT(status.readings(), 0);
    EXPECT_EQ(status.not_accepting(), 0) << "the status said the room was not accepting";
}

// The descriptors of the process that the fill does not hold, each with
// what it refers to; empty when the table was not full as they were read
// (one was let go of between the filling and the reading).
std::map<int, std::string> others_when_full(DescriptorTable &table, const DescriptorFill &fill,
                                            const LoweredDescriptorLimit &limit) {
    std::map<int, std::string> others;
    for (const auto &[fd, target] : table.read()) {
        if (!fill.holds(fd)) others.emplace(fd, target);
    }
    // The table's own folder is the one descriptor the reading leaves out.
    if (others.size() + fill.held() + 1 != limit.limit()) others.clear();
    return others;
}

// Whether every descriptor in `before` is still open on what it referred to.
bool still_held(DescriptorTable &table, const std::map<int, std::string> &before) {
    const std::map<int, std::string> now = table.read();
    for (const auto &[fd, target] : before) {
        auto found = now.find(fd);
        if (found == now.end() || found->second != target) return false;
    }
    return true;
}

// A phone whose session would need a descriptor when none is left is
// refused, with no answer, as a dropped connection the page tries again;
// its seat's credential is free again, so once descriptors are back the
// same phone joins with the connection id it had. The seated phone plays
// on.
TEST(DescriptorShortage, ASessionThatFindsNoDescriptorIsRefused) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    WsClient seated(room.port());
    const uint32_t seated_id = open_session(room, seated, 1);
    const int open_with_one_session = open_descriptor_count();
    const int threads_with_one_session = running_thread_count();
    // A session's end is told before its thread has let go of its socket
    // and wake-up, and before the thread has ended (a sanitizer may open a
    // file for a moment on its way): the table is filled only once that
    // thread is gone, or a descriptor it frees after the filling would be
    // the one the next session must not find.
    auto settled = [&] {
        return open_descriptor_count() <= open_with_one_session &&
               running_thread_count() <= threads_with_one_session;
    };
    auto wait_until_settled = [&] {
        const auto settled_by = std::chrono::steady_clock::now() + kAnswerWait;
        while (!settled() && std::chrono::steady_clock::now() < settled_by) std::this_thread::sleep_for(1ms);
        return settled();
    };
    uint32_t returning_id = 0;
    {
        WsClient first_visit(room.port());
        returning_id = open_session(room, first_visit, 2);
    }
    std::optional<PolledEvent> left = next_event_of_kind(room, 4);
    ASSERT_TRUE(left);
    ASSERT_EQ(left->connection_id, returning_id);
    ASSERT_TRUE(wait_until_settled()) << "the session that left still holds a thread or descriptors";

    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), 2);
    // Other parts of the process hold a descriptor for a moment now and
    // then: the sanitizers while they check a type they meet for the first
    // time, the crypto library while it reads its settings. One held while
    // the table is filled and let go of before the session asks for its
    // wake-up is a descriptor the session finds. Such an attempt shows
    // nothing, so its phone leaves and the table is filled again.
    bool shown = false;
    const auto attempts_until = std::chrono::steady_clock::now() + kAnswerWait;
    while (!shown && std::chrono::steady_clock::now() < attempts_until) {
        bool started_on_a_freed_descriptor = false;
        {
            LoweredDescriptorLimit limit(16);
            ASSERT_TRUE(limit.lowered());
            DescriptorTable table;
            ASSERT_TRUE(table.readable());
            DescriptorFill fill;
            ASSERT_TRUE(fill.full());
            const std::map<int, std::string> others = others_when_full(table, fill, limit);
            if (others.empty()) continue;
            // One for the phone's socket and one for the room's end of it:
            // none for the session.
            fill.give_back(2);
            WsClient refused(room.port());
            ASSERT_TRUE(refused.tcp().connected());
            const std::string answer = refused.upgrade(options);
            started_on_a_freed_descriptor = !answer.empty() && !still_held(table, others);
            if (!started_on_a_freed_descriptor) {
                shown = true;
                EXPECT_EQ(answer, "");
                EXPECT_TRUE(refused.peer_closed(kAnswerWait));
                std::optional<PolledEvent> ended = next_event_of_kind(room, 5);
                EXPECT_TRUE(ended) << "the refused handshake was not told to the game";
                expect_round_trip(room, seated, seated_id);
            }
        }
        if (started_on_a_freed_descriptor) {
            // Its phone has left: the session ends, and its thread is gone
            // before the table is filled again.
            ASSERT_TRUE(next_event_of_kind(room, 4));
            ASSERT_TRUE(wait_until_settled()) << "the session that left still holds a thread or descriptors";
        }
    }
    ASSERT_TRUE(shown) << "no descriptor stayed taken while a session asked for one";
    WsClient back(room.port());
    EXPECT_EQ(open_session(room, back, 2), returning_id);
    expect_round_trip(room, seated, seated_id);
}

// A room that would start with no descriptor left for its own wake-up does
// not start (and takes nothing down); with descriptors back it starts.
TEST(DescriptorShortage, ARoomThatFindsNoDescriptorDoesNotStart) {
    const std::vector<uint8_t> bundle = read_fixture_bundle();
    {
        // A room started and stopped first: the sanitizers check a type the
        // first time it is used, and that check takes a descriptor itself.
        Room first(bundle);
        ASSERT_NE(first.handle(), nullptr);
    }
    uint16_t port = 0;
    {
        LoweredDescriptorLimit limit(16);
        ASSERT_TRUE(limit.lowered());
        DescriptorFill fill;
        ASSERT_TRUE(fill.full());
        fill.give_back(1);  // the listening socket's
        EXPECT_EQ(talvex_network_host_start(0, bundle.data(), bundle.size(), &port), nullptr);
    }
    Room room(bundle);
    EXPECT_NE(room.handle(), nullptr);
}

// A listening socket that fails for good ends the listener: from then on
// the status says the room is not accepting.
TEST(DescriptorShortage, AListenerThatEndsForGoodIsReportedAsNotAccepting) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    ASSERT_EQ(talvex_network_host_status(room.handle()), 1);
    // Shut down, the listening socket refuses every accept as invalid.
    int listening = -1;
    const int highest = highest_open_descriptor();
    for (int fd = 0; fd <= highest; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int accepting = 0;
        socklen_t option_length = sizeof accepting;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == room.port() &&
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &option_length) == 0 && accepting == 1) {
            listening = fd;
        }
    }
    ASSERT_GE(listening, 0);
    ASSERT_EQ(shutdown(listening, SHUT_RDWR), 0);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (talvex_network_host_status(room.handle()) == 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(talvex_network_host_status(room.handle()), 0);
}
