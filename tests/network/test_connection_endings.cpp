// How the room lets go of a connection after an answer: peers that never
// read hold no request slot and are let go at the answer's deadline; peers
// with bytes still on their way get the whole answer and an orderly close,
// not a reset, and peers that never close are let go after a grace period.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "support/bundle_bytes.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"
#include "support/ws_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The answer's deadline for the large file: 10 s + 1 s per 256 KiB.
constexpr auto kLargeFileDeadline = 11s;

// Tries to open a session until one is accepted or `timeout` passes: a slot
// freed by another thread may take a moment to show.
bool join_within(Room &room, int credential, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    do {
        WsClient phone(room.port());
        UpgradeOptions options;
        options.protocols = session_protocols(secret_token_of(room.handle()), credential);
        if (session_accepted(phone.upgrade(options))) return true;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return false;
}

// Polls until an event of `kind` arrives, skipping others; nothing when no
// event at all came for `timeout`.
std::optional<PolledEvent> next_event_of_kind(Room &room, uint32_t kind,
                                              std::chrono::milliseconds timeout = TcpClient::kAnswerWait) {
    while (std::optional<PolledEvent> event = room.next_event(timeout)) {
        if (event->kind == kind) return event;
    }
    return std::nullopt;
}

}  // namespace

TEST(AnswerDeadline, StalledReadersHoldNoSlotAndAreLetGoAtTheDeadline) {
    Room room(bundle_with_large_file());
    ASSERT_NE(room.handle(), nullptr);
    const Clock::time_point begin = Clock::now();
    std::vector<std::unique_ptr<TcpClient>> stalled;
    for (int i = 0; i < 8; ++i) {
        stalled.push_back(std::make_unique<TcpClient>(room.port(), kSlowReader));
        ASSERT_TRUE(stalled.back()->send_text(get_request("/big.bin")));
    }

    // While every one of their answers is stalled, a ninth request and a
    // phone are served at once: the stalled answers hold no request slot.
    TcpClient ninth(room.port());
    ASSERT_TRUE(ninth.send_text(get_request("/")));
    EXPECT_TRUE(served(ninth.read_to_end(TcpClient::kAnswerWait)));
    EXPECT_TRUE(join_within(room, 1, TcpClient::kAnswerWait));
    // The page's event and the session's, in either order; no stalled
    // answer was done with by then.
    bool page_served = false, joined = false;
    while (!(page_served && joined)) {
        std::optional<PolledEvent> event = room.next_event(TcpClient::kAnswerWait);
        ASSERT_TRUE(event);
        ASSERT_FALSE(event->kind == 2 && event->data == "/big.bin") << "the file fit the kernel's buffers";
        page_served = page_served || (event->kind == 2 && event->data == "/");
        if (event->kind == 1) {
            EXPECT_EQ(event->data.rfind("127.0.0.1:", 0), 0u);
            joined = true;
        }
    }
    ASSERT_LT(Clock::now() - begin, kLargeFileDeadline) << "too slow a machine to tell";

    // At the deadline each answer is abandoned with a reset, its event posted
    // all the same.
    int big_files = 0;
    for (int i = 0; i < 8; ++i) {
        std::optional<PolledEvent> served = next_event_of_kind(room, 2);
        ASSERT_TRUE(served) << i;
        big_files += served->data == "/big.bin" ? 1 : 0;
    }
    EXPECT_EQ(big_files, 8);
    EXPECT_GE(Clock::now() - begin, kLargeFileDeadline);
    for (auto &client : stalled) {
        StreamEnd end = StreamEnd::open;
        std::string received = client->read_to_end(TcpClient::kAnswerWait, end);
        EXPECT_EQ(end, StreamEnd::reset);
        EXPECT_LT(received.size(), kLargeFileSize);
    }
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(GracefulClose, AnswersWithBytesLeftUnreadArriveWholeBeforeAnOrderlyClose) {
    Room room(make_bundle({{"index.html", "text/html", bytes_of("<p>")}}));
    ASSERT_NE(room.handle(), nullptr);
    const std::string served =
        "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\nCache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\nContent-Type: text/html\r\n\r\n<p>";
    const std::string upgrade_headers =
        "Host: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
        "Origin: http://127.0.0.1\r\n\r\n";
    const std::string body(5000, 'x');
    struct Case {
        const char *name;
        std::string request;
        const std::string &answer;
        uint32_t kind;
    };
    const Case cases[] = {
        {"POST upgrade on /session", "POST /session HTTP/1.1\r\n" + upgrade_headers, kNotFoundAnswer, 5},
        {"lowercase upgrade on /session", "get /session HTTP/1.1\r\n" + upgrade_headers, kNotFoundAnswer, 5},
        {"POST / with a body",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
         kNotFoundAnswer, 5},
        {"GET / with a pipelined request", get_request("/") + get_request("/index.html"), served, 2},
        {"missing file with a pipelined request", get_request("/missing") + get_request("/"), kNotFoundAnswer, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TcpClient client(room.port());
        ASSERT_TRUE(client.send_text(c.request));
        StreamEnd end = StreamEnd::open;
        EXPECT_EQ(client.read_to_end(TcpClient::kAnswerWait, end), c.answer);
        EXPECT_EQ(end, StreamEnd::orderly);
        std::optional<PolledEvent> event = room.next_event();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, c.kind);
    }
}

TEST(GracefulClose, PeersThatNeverCloseHoldNoSlotAndAreLetGoAfterTheGracePeriod) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    // Eight peers take their answer and their close, send more and keep
    // their end open: a phone joins while the room still waits for them,
    // and the room stops waiting after 2 s.
    std::vector<std::unique_ptr<TcpClient>> lingering;
    for (int i = 0; i < 8; ++i) {
        lingering.push_back(std::make_unique<TcpClient>(room.port()));
        ASSERT_TRUE(lingering.back()->send_text("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody"));
    }
    for (auto &peer : lingering) {
        StreamEnd end = StreamEnd::open;
        EXPECT_EQ(peer->read_to_end(TcpClient::kAnswerWait, end), kNotFoundAnswer);
        EXPECT_EQ(end, StreamEnd::orderly);
        peer->send_text("more");
    }
    const Clock::time_point answered = Clock::now();
    EXPECT_TRUE(join_within(room, 1, TcpClient::kAnswerWait));
    // Once the room has let go of a connection, what its peer sends is
    // answered with a reset, and the send after that fails.
    for (auto &peer : lingering) {
        const Clock::time_point deadline = Clock::now() + TcpClient::kAnswerWait;
        bool let_go = false;
        while (!let_go && Clock::now() < deadline) {
            let_go = !peer->send_text("x");
            if (!let_go) std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(let_go);
    }
    EXPECT_GE(Clock::now() - answered, 1s) << "let go long before the grace period";
}
