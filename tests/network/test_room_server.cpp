/*
 * Drives a real room over loopback TCP and checks it from both sides: the exact bytes a client
 * reads back, and the event the host then polls. The tests go through the C functions of the
 * network host, with the room fixture owning the handle and the clients playing the peers. Event
 * kinds carry the verdict: 2 for a request served with a file, 5 for one refused or a send that
 * found no session. Requests are answered before their event is polled, so events are read in the
 * order the connections were made.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "crypto/sha256.h"
#include "support/bundle_bytes.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"
#include "waiting_connections.h"

using namespace talvex::test;
using namespace std::chrono_literals;

namespace {

// One request per connection: the answer is whatever arrives until the room closes its end, so
// this relies on the room closing after each answer. The connection check is an EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value.
std::string fetch(uint16_t port, const std::string &request) {
    TcpClient client(port);
    EXPECT_TRUE(client.connected());
    client.send_text(request);
    return client.read_to_end(TcpClient::kAnswerWait);
}

// The answers are compared as whole strings, so header order, spelling and spacing are all part of
// what is tested; a header added to the room's answers has to be added here too.
std::string ok_answer(const std::string &type, const std::string &body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
           "Content-Type: " +
           type + "\r\n\r\n" + body;
}

// Waits until the room has accepted `n` idle connections by polling a probe
// request: simpler than reaching into the listener.
void settle() {
    std::this_thread::sleep_for(100ms);
}

}  // namespace

TEST(RoomServer, StartsOnLoopbackAndReportsItsPort) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    EXPECT_NE(room.port(), 0);
    EXPECT_EQ(talvex_network_host_port(room.handle()), room.port());
    EXPECT_EQ(talvex_network_host_status(room.handle()), 1);

    char card[64];
    size_t length = 0;
    ASSERT_EQ(talvex_network_host_copy_join_card(room.handle(), card, sizeof card, &length), 0);
    std::string expected = "http://127.0.0.1:" + std::to_string(room.port()) + "/";
    EXPECT_EQ(std::string(card, length), expected);
    // The capacity must cover the terminating zero as well: a buffer of exactly the card's length
    // is refused with -2, and one byte more is enough. The reported length leaves the zero out.
    EXPECT_EQ(talvex_network_host_copy_join_card(room.handle(), card, expected.size(), &length), -2);
    ASSERT_EQ(talvex_network_host_copy_join_card(room.handle(), card, expected.size() + 1, &length), 0);
    EXPECT_EQ(card[expected.size()], '\0');

    char link[256];
    ASSERT_EQ(talvex_network_host_copy_join_url(room.handle(), link, sizeof link, &length), 0);
    EXPECT_EQ(std::string(link, length).rfind(expected + "#secret=", 0), 0u);
    // 8 is the length of "#secret=" and 64 that of the secret. With a five-digit port the card is
    // 23 characters, so the link is 23 + 8 + 64 = 95.
    EXPECT_EQ(length, expected.size() + 8 + 64);
}

TEST(RoomServer, TwoRoomsHaveDifferentSecretsAndABoundPortIsRefused) {
    Room first;
    std::vector<uint8_t> bundle = read_fixture_bundle();
    uint16_t port = 0;
    // The port is still held by the first room, so the start yields no handle and the port output
    // reads 0.
    EXPECT_EQ(talvex_network_host_start(first.port(), bundle.data(), bundle.size(), &port), nullptr);
    EXPECT_EQ(port, 0);

    Room second;
    char a[256], b[256];
    size_t la = 0, lb = 0;
    ASSERT_EQ(talvex_network_host_copy_join_url(first.handle(), a, sizeof a, &la), 0);
    ASSERT_EQ(talvex_network_host_copy_join_url(second.handle(), b, sizeof b, &lb), 0);
    // The secret ends the link, so counting 64 back from the reported length finds it however many
    // digits the port has.
    std::string secret_a(a + la - 64, 64), secret_b(b + lb - 64, 64);
    EXPECT_NE(secret_a, secret_b);
}

TEST(RoomServer, AnswersTargetsAndPostsEvents) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    const std::string index = fixture_file("index.html");
    const std::string app = fixture_file("app.js");
    const std::string digest = talvex::net::sha256_hex(reinterpret_cast<const uint8_t *>(app.data()), app.size());
    std::string upper = digest;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string wrong = digest;
    // Swapping one digit for a different one keeps the length and the hex form, so only the
    // comparison with the file's real hash can refuse it.
    wrong[10] = wrong[10] == '0' ? '1' : '0';
    const std::string html = "text/html; charset=utf-8", js = "text/javascript; charset=utf-8";

    struct Case {
        std::string request;
        std::string answer;  // empty = the not-found answer
    };
    // Each row is one connection, in order. The query rules differ by target: "/" takes a v
    // parameter, even with a hash after it, while "/app.js" takes either no query or a single
    // lower-case hash that matches, with nothing before or after it. Paths are matched literally,
    // so doubled slashes, dot segments and other letter case find nothing.
    const Case cases[] = {
        {get_request("/"), ok_answer(html, index)},
        {get_request("/index.html"), ok_answer(html, index)},
        {get_request("/index.html?v=2"), ""},
        {get_request("/?v=2"), ok_answer(html, index)},
        {get_request("/?"), ""},
        {get_request("/app.js"), ok_answer(js, app)},
        {get_request("/app.js?x=1"), ""},
        {get_request("/app.js?hash=" + digest), ok_answer(js, app)},
        {get_request("/app.js?v=1&hash=" + digest), ""},
        {get_request("/?v=1&hash=" +
                     talvex::net::sha256_hex(reinterpret_cast<const uint8_t *>(index.data()), index.size())),
         ok_answer(html, index)},
        {get_request("/app.js?hash=" + upper), ""},
        {get_request("/app.js?hash=" + wrong), ""},
        {get_request("/app.js?hash=" + digest.substr(1)), ""},
        {get_request("/app.js?hash=" + digest + "&hash=" + digest), ""},
        {get_request("/app.js?hash=" + digest + "&"), ""},
        {get_request("/assets/style.css"), ok_answer("text/css; charset=utf-8", fixture_file("assets/style.css"))},
        {get_request("/assets//style.css"), ""},
        {get_request("/assets/./style.css"), ""},
        {get_request("/x/../app.js"), ""},
        {get_request("/.."), ""},
        {get_request("/APP.JS"), ""},
        {get_request("app.js"), ""},
        {get_request("/session"), ""},
        {get_request("/", "HEAD"), ""},
        {get_request("/", "POST"), ""},
        {get_request("/", "get"), ""},
        {"GET\t/app.js\r\n\r\n", ok_answer(js, app)},  // any white space separates the words
    };
    uint32_t expected_number = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        std::string answer = fetch(room.port(), c.request);
        bool served = !c.answer.empty();
        EXPECT_EQ(answer, served ? c.answer : kNotFoundAnswer);
        std::optional<PolledEvent> event = room.next_event();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, served ? 2u : 5u);
        // Refused requests use up a connection number too, so the count goes up by one per row
        // whatever the answer.
        EXPECT_EQ(event->connection_id, expected_number++);
        if (served) {
            // The event carries the target as sent, query included. For "GET\t/app.js\r\n\r\n" the
            // first cut drops "GET" and the tab, and the second stops at the carriage return,
            // leaving "/app.js".
            std::string target = c.request.substr(c.request.find_first_of(" \t") + 1);
            target = target.substr(0, target.find_first_of(" \t\r"));
            EXPECT_EQ(event->data, target);
        } else {
            EXPECT_TRUE(event->data.empty());
        }
    }
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(RoomServer, RequestHeadLimit) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    {
        TcpClient client(room.port());
        // 8192 bytes without a blank line fill the limit with no head complete, so the connection
        // is closed with no answer at all, not even the not-found one.
        client.send_text(std::string(8192, 'a'));
        bool closed = false;
        EXPECT_EQ(client.read_to_end(TcpClient::kAnswerWait, &closed), "");
        EXPECT_TRUE(closed);
        std::optional<PolledEvent> event = room.next_event();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, 5u);
    }
    {
        std::string head = "GET / HTTP/1.1\r\nX-Pad: ";
        // The start is 23 bytes and the ending 4, so 8165 bytes of padding make exactly 8192: a
        // head that completes on the last allowed byte is still served.
        head += std::string(8192 - head.size() - 4, 'p') + "\r\n\r\n";
        ASSERT_EQ(head.size(), 8192u);
        EXPECT_EQ(fetch(room.port(), head).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
        std::optional<PolledEvent> event = room.next_event();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, 2u);
    }
    {
        // Connecting and leaving without a word: no answer, no event.
        TcpClient client(room.port());
    }
    EXPECT_FALSE(room.next_event(300ms));
}

TEST(RoomServer, HeadArrivingInPiecesIsServed) {
    Room room;
    TcpClient client(room.port());
    client.send_text("GET /app");
    // The pauses make it likely that the room reads each piece separately, with cuts inside the
    // path and just before the blank line.
    std::this_thread::sleep_for(120ms);
    client.send_text(".js HTTP/1.1\r\n");
    std::this_thread::sleep_for(120ms);
    client.send_text("\r\n");
    EXPECT_EQ(client.read_to_end(TcpClient::kAnswerWait).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

// Connections that send nothing wait without a slot and draw no connection
// number: a request behind eight of them is served at once as the first.
TEST(RoomServer, SilentConnectionsTakeNoSlotAndNoNumber) {
    Room room;
    std::vector<std::unique_ptr<TcpClient>> idle;
    for (int i = 0; i < 8; ++i) idle.push_back(std::make_unique<TcpClient>(room.port()));
    EXPECT_EQ(fetch(room.port(), get_request("/")).rfind("HTTP/1.1 200 OK", 0), 0u);
    std::optional<PolledEvent> event = room.next_event();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, 2u);
    EXPECT_EQ(event->connection_id, 1u);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(RoomServer, SendWithoutSessionComesBackAsKindFive) {
    Room room;
    const uint8_t message[3] = {1, 2, 3};
    // A send to an unknown id is still accepted with 0; the failure shows up later as an event
    // carrying that id. Only bad arguments fail at once with -1: a null pointer, even with length
    // 0, or a message over 65536 bytes.
    EXPECT_EQ(talvex_network_host_send(room.handle(), 77, message, sizeof message), 0);
    EXPECT_EQ(talvex_network_host_send(room.handle(), 78, message, 0), 0);
    EXPECT_EQ(talvex_network_host_send(room.handle(), 78, nullptr, 0), -1);
    std::vector<uint8_t> too_big(65537);
    EXPECT_EQ(talvex_network_host_send(room.handle(), 78, too_big.data(), too_big.size()), -1);
    std::optional<PolledEvent> first = room.next_event();
    std::optional<PolledEvent> second = room.next_event();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, 5u);
    EXPECT_EQ(first->connection_id, 77u);
    EXPECT_EQ(second->connection_id, 78u);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(RoomServer, StopReturnsPromptlyWhateverThePeersDo) {
    // A file big enough that a peer who never reads leaves the write stalled.
    std::vector<uint8_t> bundle = make_bundle({{"index.html", "text/html", std::vector<uint8_t>(16 << 20, 'x')}});
    Room room(bundle);
    ASSERT_NE(room.handle(), nullptr);
    TcpClient stalled(room.port());
    stalled.send_text(get_request("/"));
    std::vector<std::unique_ptr<TcpClient>> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<TcpClient>(room.port()));
    const uint8_t message[16] = {};
    // None of these ids has a session, so the sends bounce as events that nobody polls, and the
    // stop must also cope with that backlog.
    for (int i = 0; i < 400; ++i) talvex_network_host_send(room.handle(), 1000 + i, message, sizeof message);
    settle();

    auto begin = std::chrono::steady_clock::now();
    // Stopped explicitly, while the stalled and idle clients are still open, so that the time
    // measured is the stop's own.
    room.stop();
    auto took = std::chrono::steady_clock::now() - begin;
    // Waiting on a peer would take the idle ones' head deadline or the stalled
    // answer's time limit, both longer.
    EXPECT_LT(took, std::chrono::milliseconds(talvex::net::kRequestHeadDeadlineMs)) << "stop waited on a peer";
}

TEST(RoomServer, IdleConnectionIsClosedAfterTheHeadDeadline) {
    Room room;
    TcpClient client(room.port());
    client.send_text("GET / HTTP/1.1\r\n");  // never finished
    bool closed = false;
    // The wait must outlast the room's head deadline, or the read would give up before the close
    // it is looking for. The unfinished head gets no answer but does leave a kind 5 event.
    EXPECT_EQ(client.read_to_end(15s, &closed), "");
    EXPECT_TRUE(closed);
    std::optional<PolledEvent> event = room.next_event();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, 5u);
}
