// The client worker against scripted servers: the retry schedule, the
// attempt deadline, which answers are retried, and a session the server
// breaks.
#include "client/client_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "client_support.h"

namespace {

using namespace talvex::test;
using std::chrono::milliseconds;

// Drops the fraction: 99.9 ms counts as 99. Negative when `b` is earlier than `a`.
long ms_between(Clock::time_point a, Clock::time_point b) {
    return static_cast<long>(std::chrono::duration_cast<milliseconds>(b - a).count());
}

TEST(ClientWorker, BackoffDoublesUpToTwoSeconds) {
    // Doubling 1600 would give 3200, which is cut to 2000; the second 2000 checks that the delay
    // then stays there.
    const long expected[] = {200, 400, 800, 1600, 2000, 2000};
    milliseconds delay = talvex::net::kFirstBackoff;
    EXPECT_EQ(delay.count(), 100);
    for (long next : expected) {
        delay = talvex::net::next_backoff(delay);
        EXPECT_EQ(delay.count(), next);
    }
}

TEST(ClientWorker, FailedAttemptsFollowTheBackoffSchedule) {
    // The server hangs up on every attempt without answering: a socket error,
    // worth retrying.
    ScriptedServer server([](int fd) { read_head(fd); });
    ClientPtr client = make_client(link_to(server.port()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    // Seven connections enclose the six delays below. These add up to 5,100 ms, so 10 s leaves
    // time for a slow machine.
    ASSERT_TRUE(wait_until([&] { return server.count() >= 7; }, 10s));
    EXPECT_EQ(talvex_network_client_status(client.get()), 2);
    // Failed attempts are reported as -2 through poll, while the status stays 2 because the client
    // is still trying.
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), -2);
    client.reset();

    std::vector<Clock::time_point> accepted = server.accepted();
    const long delays[] = {100, 200, 400, 800, 1600, 2000};
    // Compares each pair of neighbours, so i + 1 reaches 6 at most, the seventh entry waited for
    // above.
    for (size_t i = 0; i < std::size(delays); ++i) {
        long gap = ms_between(accepted[i], accepted[i + 1]);
        // Never sooner than the delay; the upper bound only allows for a slow machine.
        EXPECT_GE(gap, delays[i]) << "attempt " << i + 1;
        EXPECT_LT(gap, delays[i] + 400) << "attempt " << i + 1;
    }
}

TEST(ClientWorker, AnswersDecideBetweenRetryingAndGivingUp) {
    struct Case {
        const char *name;
        std::function<std::string(const std::string &head)> answer;
        bool retried;
    };
    // Two kinds of answer are retried: a connection closed without any, and a 403 whose body says
    // the credential is unavailable, with or without a length. A 403 with another body, another
    // status, and a handshake that does not fit are final.
    const Case cases[] = {
        {"busy credential", [](auto &) { return "HTTP/1.1 403 Forbidden\r\n\r\nresume credential unavailable"; }, true},
        {"busy credential, sized body",
         [](auto &) { return "HTTP/1.1 403 Forbidden\r\nContent-Length: 29\r\n\r\nresume credential unavailable"; },
         true},
        {"no answer", [](auto &) { return ""; }, true},
        {"session rejected", [](auto &) { return "HTTP/1.1 403 Forbidden\r\n\r\nsession rejected"; }, false},
        {"other status", [](auto &) { return "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"; }, false},
        {"not HTTP", [](auto &) { return "SSH-2.0-OpenSSH_9.2\r\n\r\n"; }, false},
        {"no sub-protocol", [](auto &head) { return switching_answer(head, ""); }, false},
        {"other sub-protocol", [](auto &head) { return switching_answer(head, "talvex-v2"); }, false},
        {"wrong accept key",
         [](auto &) {
             // Has the same status and headers as a good answer, but its accept value is fixed and
             // so does not follow from the key the client sent. The key alone must make the client
             // give up.
             return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nSec-WebSocket-Protocol: talvex-v1\r\n\r\n";
         },
         false},
    };
    // Every case runs at once, each with its own server and client.
    std::vector<std::unique_ptr<ScriptedServer>> servers;
    // Declared after the servers and so destroyed first: the clients' sockets close, and scripts
    // still waiting for that return before their servers are joined.
    std::vector<ClientPtr> clients;
    for (const Case &c : cases) {
        // `c` refers to an element of `cases`, not to a copy made for the loop, and stays valid
        // because `cases` outlives the servers.
        servers.push_back(std::make_unique<ScriptedServer>([&c](int fd) {
            std::string head = read_head(fd);
            std::string answer = c.answer(head);
            // Returning makes the server close the connection, which is the "no answer" case.
            if (answer.empty()) return;
            send_all(fd, answer);
            // An answer without a length ends when the server closes.
            bool sized =
                answer.find("Content-Length") != std::string::npos || answer.find(" 101 ") != std::string::npos;
            // Keeps the connection open after an answer that is complete in itself, so the client
            // must decide from the answer and not from a close that follows it. A 101 has no body,
            // so it counts as complete too.
            if (sized) peer_closes_within(fd, 1000);
        }));
        clients.push_back(make_client(link_to(servers.back()->port())));
        ASSERT_EQ(talvex_network_client_connect(clients.back().get()), 0);
    }
    // Each client is waited for until it shows its decision: a retried one
    // has come back for a second attempt, one that gave up has said so. A
    // minute at most: the attempts' pace depends on the machine's load.
    for (size_t i = 0; i < std::size(cases); ++i) {
        TalvexNetworkClient *client = clients[i].get();
        if (cases[i].retried) {
            // The second connection is the proof of a retry; the status alone would be 2 during
            // the first attempt as well.
            EXPECT_TRUE(wait_until([&] { return servers[i]->count() >= 2u; }, 60s)) << cases[i].name;
            EXPECT_EQ(talvex_network_client_status(client), 2) << cases[i].name;
            EXPECT_TRUE(wait_until([&] { return talvex_network_client_poll(client, nullptr, 0) == -2; }, 60s))
                << cases[i].name;
        } else {
            EXPECT_TRUE(wait_until([&] { return talvex_network_client_status(client) == -4; }, 60s)) << cases[i].name;
            // The status is already -4 here, so a single connection shows that the client gave up
            // on the first answer.
            EXPECT_EQ(servers[i]->count(), 1u) << cases[i].name;
            EXPECT_EQ(talvex_network_client_poll(client, nullptr, 0), -4) << cases[i].name;
        }
    }
}

// Holds every connection without answering, until the client lets go.
class SilentServer : public ::testing::Test {
protected:
    // -1 until a client has let go, then how long it held on. Written on the server's thread,
    // hence atomic, and declared before `server_` so that it exists before that thread starts and
    // until it has been joined.
    std::atomic<long> held_ms_{-1};
    ScriptedServer server_{[this](int fd) {
        auto start = Clock::now();
        // If the client holds on for the full 4 s, the value stays as it was and the waiting test
        // fails.
        if (peer_closes_within(fd, 4000)) held_ms_ = ms_between(start, Clock::now());
    }};
};

TEST_F(SilentServer, StalledHandshakeFailsAtTheAttemptDeadline) {
    ClientPtr client = make_client(link_to(server_.port()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(wait_until([&] { return held_ms_ >= 0; }, 4s));
    // The count starts when the script runs, a little after the client began its attempt, so the
    // measured time can fall slightly short of the attempt's own.
    EXPECT_GE(held_ms_, 1900);
    EXPECT_LT(held_ms_, 3000);
    // The socket closes just before the worker records the failure.
    EXPECT_TRUE(wait_until([&] { return talvex_network_client_poll(client.get(), nullptr, 0) == -2; }, 1s));
    EXPECT_EQ(talvex_network_client_status(client.get()), 2);
}

TEST_F(SilentServer, DisconnectAbandonsTheAttempt) {
    ClientPtr client = make_client(link_to(server_.port()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    // Makes sure the attempt is under way; a disconnect before that would not test abandoning it.
    ASSERT_TRUE(wait_until([&] { return server_.count() == 1; }));
    ASSERT_EQ(talvex_network_client_disconnect(client.get()), 0);
    EXPECT_EQ(talvex_network_client_status(client.get()), 0);
    // One second is well below the 1,900 ms that a stalled attempt lasts at least, so the close
    // must come from the disconnect and not from the deadline.
    ASSERT_TRUE(wait_until([&] { return held_ms_ >= 0; }, 1s));
    // Longer than the first delay of 100 ms, so a retry would show up as a second connection.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server_.count(), 1u);
    EXPECT_EQ(talvex_network_client_status(client.get()), 0);
    // An attempt abandoned on request leaves no error to poll.
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), 0);
}

TEST_F(SilentServer, DestroyDuringAnAttemptReturnsPromptly) {
    ClientPtr client = make_client(link_to(server_.port()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(wait_until([&] { return server_.count() == 1; }));
    auto start = Clock::now();
    client.reset();
    // The server never answers, so a destroy that waited for the attempt to run out would take
    // about 1,900 ms or more.
    EXPECT_LT(ms_between(start, Clock::now()), 1000);
}

// Sends a Ping and returns the payload of the client's answer, read as the
// room reads it (a server-role decoder refuses unmasked frames).
std::string ping_and_read_pong(int fd, const std::string &payload) {
    std::vector<uint8_t> frame(talvex::ws::kMaxServerFrameSize);
    size_t n = talvex::ws::encode_frame(talvex::ws::Role::server, talvex::ws::Opcode::ping,
                                        std::span(reinterpret_cast<const uint8_t *>(payload.data()), payload.size()),
                                        {}, frame);
    send_all(fd, std::string(frame.begin(), frame.begin() + static_cast<long>(n)));
    // Lives outside the loop because a frame may arrive in pieces, and the decoder has to carry
    // what it has seen from one read to the next.
    talvex::ws::Decoder decoder(talvex::ws::Role::server);
    auto deadline = Clock::now() + 2s;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        uint8_t buffer[256];
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        // The failure words differ from the payload the test expects, so its comparison fails and
        // shows what went wrong.
        if (got <= 0) return "closed";
        std::span<const uint8_t> rest(buffer, static_cast<size_t>(got));
        while (!rest.empty()) {
            talvex::ws::Event event;
            // One read may hold several frames: feed() returns how many bytes it used, and the
            // rest is fed again until none is left.
            rest = rest.subspan(decoder.feed(rest, event));
            if (event.kind == talvex::ws::EventKind::pong)
                return std::string(event.payload.begin(), event.payload.end());
            if (event.kind == talvex::ws::EventKind::error) return "error";
        }
    }
    return "timed out";
}

TEST(ClientWorker, TextMessageEndsTheSessionAndTheClientComesBack) {
    // The counter and the promise are declared before the server, so they outlive the thread whose
    // script refers to them.
    std::atomic<int> connections{0};
    std::promise<std::string> pong;
    ScriptedServer server([&](int fd) {
        std::string head = read_head(fd);
        send_all(fd, switching_answer(head));
        if (++connections == 1) {
            send_all(fd, server_frame(false, "binary first"));
            // Gives the client time to receive the binary message, and the test to poll it, before
            // the text message ends the session.
            std::this_thread::sleep_for(200ms);
            send_all(fd, server_frame(true, "text"));
        } else {
            send_all(fd, server_frame(false, "second session"));
            // A promise takes only one value, so this branch is meant for exactly one connection,
            // the second. The ping shows that the new session is served in full.
            pong.set_value(ping_and_read_pong(fd, "are you there"));
        }
        // Holds the session open while the test checks the status; returning earlier would close
        // it and send the client into another retry.
        peer_closes_within(fd, 3000);
    });
    ClientPtr client = make_client(link_to(server.port()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    EXPECT_EQ(next_message(client.get()), "binary first");
    ASSERT_TRUE(wait_until([&] { return server.count() == 2; }));
    EXPECT_EQ(next_message(client.get()), "second session");
    EXPECT_EQ(talvex_network_client_status(client.get()), 1);
    std::future<std::string> answer = pong.get_future();
    // Longer than the 2 s after which ping_and_read_pong() gives up, so its own verdict arrives
    // before this wait ends.
    ASSERT_EQ(answer.wait_for(3s), std::future_status::ready);
    EXPECT_EQ(answer.get(), "are you there");

    std::vector<Clock::time_point> accepted = server.accepted();
    EXPECT_GE(ms_between(accepted[0], accepted[1]), 300);  // 200 ms in session, then the 100 ms delay
    // The upper bound shows that the client came back after a short delay rather than one of the
    // long ones of the schedule.
    EXPECT_LT(ms_between(accepted[0], accepted[1]), 1000);
}

}  // namespace
