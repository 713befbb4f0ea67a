// The native client against a real room on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "client_support.h"
#include "support/room_fixture.h"
#include "support/ws_client.h"

namespace {

using namespace talvex::test;

// Skips events of other kinds until one of `kind` arrives.
std::optional<PolledEvent> next_of_kind(Room &room, uint32_t kind, std::chrono::milliseconds timeout = 5s) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::optional<PolledEvent> event = room.next_event(left);
        if (event && event->kind == kind) return event;
    }
    return std::nullopt;
}

// The room's join link with the port of a relay in front of it.
std::string join_link_through(Room &room, const TcpRelay &relay) {
    std::string link = join_link_of(room.handle());
    const std::string port = std::to_string(room.port());
    return link.replace(link.find(port), port.size(), std::to_string(relay.port()));
}

// A room and a client that has joined it.
class JoinedClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(room_.handle(), nullptr);
        client_ = make_client(join_link_of(room_.handle()));
        ASSERT_NE(client_, nullptr);
        join();
    }

    void join() {
        ASSERT_EQ(talvex_network_client_connect(client()), 0);
        std::optional<PolledEvent> started = next_of_kind(room_, TALVEX_EVENT_SESSION_STARTED);
        ASSERT_TRUE(started.has_value());
        id_ = started->connection_id;
        ASSERT_TRUE(wait_for_status(client(), 1));
    }

    TalvexNetworkClient *client() { return client_.get(); }

    Room room_;
    ClientPtr client_;
    uint32_t id_ = 0;
};

TEST_F(JoinedClient, ExchangesMessagesBothWays) {
    EXPECT_NE(id_, 0u);
    ASSERT_EQ(send_text(client(), "hello room"), 0);
    ASSERT_EQ(talvex_network_client_send(client(), nullptr, 0), 0);  // an empty message
    std::optional<PolledEvent> message = next_of_kind(room_, TALVEX_EVENT_MESSAGE);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->connection_id, id_);
    EXPECT_EQ(message->data, "hello room");
    message = next_of_kind(room_, TALVEX_EVENT_MESSAGE);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->data, "");

    std::string big(65533, 'z');
    big[0] = 'A';
    ASSERT_EQ(host_send_text(room_.handle(), id_, "hello phone"), 0);
    ASSERT_EQ(host_send_text(room_.handle(), id_, big), 0);
    EXPECT_EQ(next_message(client()), "hello phone");
    EXPECT_EQ(next_message(client()), big);
}

TEST_F(JoinedClient, PollLeavesAMessageLongerThanTheBufferQueued) {
    ASSERT_EQ(host_send_text(room_.handle(), id_, "0123456789"), 0);
    uint8_t buffer[16] = {};
    ASSERT_TRUE(wait_until([&] { return talvex_network_client_poll(client(), buffer, 9) == -1; }));
    EXPECT_EQ(talvex_network_client_poll(client(), buffer, 10), 10);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 10), "0123456789");
    EXPECT_EQ(talvex_network_client_poll(client(), buffer, 10), 0);
}

TEST_F(JoinedClient, LostConnectionResumesWithTheSameConnectionId) {
    // Join again through a relay that can cut the connection, as a network
    // outage would; the room sees the same credential come back.
    TcpRelay relay(room_.port());
    client_ = make_client(join_link_through(room_, relay));
    ASSERT_NE(client_, nullptr);
    ASSERT_TRUE(next_of_kind(room_, TALVEX_EVENT_SESSION_ENDED).has_value());  // the first client's
    join();
    const uint32_t first_id = id_;
    ASSERT_EQ(send_text(client(), "before"), 0);
    EXPECT_EQ(next_of_kind(room_, TALVEX_EVENT_MESSAGE)->data, "before");

    relay.drop_all();
    std::optional<PolledEvent> ended = next_of_kind(room_, TALVEX_EVENT_SESSION_ENDED);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->connection_id, first_id);
    std::optional<PolledEvent> resumed = next_of_kind(room_, TALVEX_EVENT_SESSION_STARTED);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->connection_id, first_id);
    ASSERT_TRUE(wait_for_status(client(), 1));

    ASSERT_EQ(send_text(client(), "after"), 0);
    std::optional<PolledEvent> message = next_of_kind(room_, TALVEX_EVENT_MESSAGE);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->connection_id, first_id);
    EXPECT_EQ(message->data, "after");
    ASSERT_EQ(host_send_text(room_.handle(), first_id, "welcome back"), 0);
    EXPECT_EQ(next_message(client()), "welcome back");
}

TEST_F(JoinedClient, BackgroundModeLeavesTheRoomAndComesBackUnderTheSameId) {
    ASSERT_EQ(host_send_text(room_.handle(), id_, "unread"), 0);
    // The message waits in the inbound queue: a poll with too small a buffer
    // says so and leaves it there.
    uint8_t small[1] = {};
    ASSERT_TRUE(wait_until([&] { return talvex_network_client_poll(client(), small, 1) == -1; }));

    ASSERT_EQ(talvex_network_client_set_background(client(), 1), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
    EXPECT_EQ(talvex_network_client_poll(client(), nullptr, 0), 0);  // the unread message is gone
    EXPECT_EQ(send_text(client(), "refused"), -2);
    std::optional<PolledEvent> ended = next_of_kind(room_, TALVEX_EVENT_SESSION_ENDED);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->connection_id, id_);

    ASSERT_EQ(talvex_network_client_set_background(client(), 0), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 2);
    std::optional<PolledEvent> resumed = next_of_kind(room_, TALVEX_EVENT_SESSION_STARTED);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->connection_id, id_);
    EXPECT_TRUE(wait_for_status(client(), 1));
}

TEST_F(JoinedClient, DisconnectEndsTheSessionAndConnectResumesIt) {
    ASSERT_EQ(talvex_network_client_disconnect(client()), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
    EXPECT_EQ(send_text(client(), "refused"), -2);
    std::optional<PolledEvent> ended = next_of_kind(room_, TALVEX_EVENT_SESSION_ENDED);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->connection_id, id_);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(talvex_network_client_status(client()), 0);  // no attempt on its own

    const uint32_t first_id = id_;
    join();
    EXPECT_EQ(id_, first_id);
}

TEST_F(JoinedClient, DestroyClosesTheSession) {
    client_.reset();
    std::optional<PolledEvent> ended = next_of_kind(room_, TALVEX_EVENT_SESSION_ENDED, 2s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->connection_id, id_);
}

TEST_F(JoinedClient, FullInboundQueueDropsAndReportsTheOverflow) {
    // 16 messages of 65,533 bytes fill the 1 MiB inbound limit; the 17th is dropped.
    for (int i = 0; i < 17; ++i) {
        std::string message(65533, static_cast<char>('a' + i));
        ASSERT_TRUE(wait_until([&] { return host_send_text(room_.handle(), id_, message) == 0; })) << i;
    }
    std::this_thread::sleep_for(1s);
    for (int i = 0; i < 16; ++i) {
        std::optional<std::string> got = next_message(client(), 1s);
        ASSERT_TRUE(got.has_value()) << i;
        EXPECT_EQ(got->front(), 'a' + i);
    }
    EXPECT_EQ(talvex_network_client_poll(client(), nullptr, 0), -3);
    EXPECT_EQ(talvex_network_client_status(client()), 1);  // the session goes on
}

// Message i of a burst: `size` bytes (at least 2), its number first, then a
// pattern that differs from message to message.
int number_of(const std::string &message) {
    return (static_cast<uint8_t>(message[0]) << 8) | static_cast<uint8_t>(message[1]);
}

std::string burst_message(int i, size_t size) {
    std::string message(size, '\0');
    message[0] = static_cast<char>(i >> 8);
    message[1] = static_cast<char>(i & 0xFF);
    for (size_t j = 2; j < size; ++j) message[j] = static_cast<char>((j * 31 + static_cast<size_t>(i) * 7) & 0xFF);
    return message;
}

// Polls the room at the game's pace until `count` messages of the burst have
// arrived or one is not the next one, whole; how many arrived in order.
int take_burst(Room &room, int count, size_t size, int per_tick = 16) {
    int in_order = 0;
    room.poll_at_game_pace(
        [&](const PolledEvent &event) {
            if (event.kind != TALVEX_EVENT_MESSAGE) return true;
            if (event.data != burst_message(in_order, size)) {
                ADD_FAILURE() << "message " << in_order << " is not next: a message of " << event.data.size()
                              << " bytes numbered " << (event.data.size() >= 2 ? number_of(event.data) : -1);
                return false;
            }
            in_order += 1;
            return in_order < count;
        },
        30s, per_tick);
    return in_order;
}

// A client alone in the room queues a burst while its connection is being
// made; once it is up, the whole burst arrives in order while the game polls
// at its own pace, and nothing is dropped or counted: the room holds back
// reading the client instead. Both the client's limit of 256 messages and
// (nearly) its 1 MiB of bytes.
TEST(ClientRoom, ABurstSentWhileConnectingArrivesWhole) {
    struct Case {
        int count;
        size_t size;
    };
    for (const Case &c : {Case{256, 16}, Case{15, 65536}}) {
        SCOPED_TRACE(std::to_string(c.count) + " messages of " + std::to_string(c.size) + " bytes");
        Room room;
        ClientPtr client = make_client(join_link_of(room.handle()));
        ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
        for (int i = 0; i < c.count; ++i) {
            // -3 only while the worker has not yet taken the connect command,
            // which holds one of the channel's 256 places.
            int32_t sent = -3;
            ASSERT_TRUE(wait_until([&] { return (sent = send_text(client.get(), burst_message(i, c.size))) != -3; }));
            ASSERT_EQ(sent, 0) << i;
        }
        EXPECT_EQ(take_burst(room, c.count, c.size), c.count);
        EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
        EXPECT_EQ(talvex_network_client_status(client.get()), 1);

        // Every written message gave its place back: with the room gone the
        // client retries, and exactly 256 messages fit again.
        room.stop();
        ASSERT_TRUE(wait_until([&] { return talvex_network_client_poll(client.get(), nullptr, 0) == -2; }));
        const uint8_t byte = 0;
        for (int i = 0; i < 256; ++i) ASSERT_EQ(talvex_network_client_send(client.get(), &byte, 1), 0) << i;
        EXPECT_EQ(talvex_network_client_send(client.get(), &byte, 1), -3);
    }
}

// The same for a burst queued while a lost connection is being made again:
// it all arrives, in order, on the new session.
TEST(ClientRoom, ABurstSentWhileReconnectingArrivesWhole) {
    constexpr int kCount = 256;
    constexpr size_t kSize = 16;
    Room room;
    TcpRelay relay(room.port());
    ClientPtr client = make_client(join_link_through(room, relay));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(wait_for_status(client.get(), 1));
    relay.drop_all();
    ASSERT_TRUE(wait_for_status(client.get(), 2));  // it knows the session is lost
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(send_text(client.get(), burst_message(i, kSize)), 0) << i;
    EXPECT_EQ(take_burst(room, kCount, kSize), kCount);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

// A client sends far more than every buffer on the way holds (its own, the
// sockets', the room's budget) to a room whose game takes one message a
// tick: the client waits for room rather than losing its session, and every
// message arrives in order.
TEST(ClientRoom, ABurstLargerThanEveryBufferWaitsForTheRoom) {
    constexpr int kCount = 200;  // 12.5 MiB
    constexpr size_t kSize = 65536;
    Room room;
    ClientPtr client = make_client(join_link_of(room.handle()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(next_of_kind(room, TALVEX_EVENT_SESSION_STARTED).has_value());
    std::atomic<bool> taking{true};
    std::thread sender([&] {
        for (int i = 0; i < kCount && taking; ++i) {
            std::string message = burst_message(i, kSize);
            int32_t sent = -3;  // the client's own limits are full for now
            wait_until([&] { return (sent = send_text(client.get(), message)) != -3 || !taking; }, 60s);
            EXPECT_TRUE(sent == 0 || !taking) << "send " << i << " gave " << sent;
        }
    });
    EXPECT_EQ(take_burst(room, kCount, kSize, 1), kCount);
    taking = false;
    sender.join();
    EXPECT_EQ(talvex_network_client_status(client.get()), 1);
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), 0);  // no error on the way
}

TEST(ClientRoom, WrongSecretIsRefusedForGoodWithoutRetrying) {
    Room room;
    ClientPtr client = make_client(link_to(room.port(), hex_secret(64, '0')));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(wait_for_status(client.get(), -4));
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), -4);
    EXPECT_EQ(send_text(client.get(), "x"), -2);  // no connection requested any more
    ASSERT_TRUE(next_of_kind(room, TALVEX_EVENT_NO_SESSION).has_value());
    EXPECT_FALSE(next_of_kind(room, TALVEX_EVENT_NO_SESSION, 600ms).has_value());
    EXPECT_EQ(talvex_network_client_status(client.get()), -4);

    // connect tries again, once.
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    EXPECT_TRUE(next_of_kind(room, TALVEX_EVENT_NO_SESSION).has_value());
    EXPECT_TRUE(wait_for_status(client.get(), -4));
}

// Eight phones have joined and left: the room forgets the one that left
// longest ago to make room for the client's credential.
TEST(ClientRoom, ANewClientJoinsARoomThatEightPhonesLeft) {
    Room room;
    const std::string secret = secret_token_of(room.handle());
    for (int i = 0; i < 8; ++i) {
        WsClient phone(room.port());
        UpgradeOptions options;
        options.protocols = "talvex-v1, " + secret + ", " + resume_token(i + 1);
        std::string answer = phone.upgrade(options);
        ASSERT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
        ASSERT_TRUE(next_of_kind(room, TALVEX_EVENT_SESSION_STARTED).has_value());
        ASSERT_TRUE(phone.send_frame(talvex::ws::Opcode::close, {}));
        ASSERT_TRUE(next_of_kind(room, TALVEX_EVENT_SESSION_ENDED).has_value());
    }
    ClientPtr client = make_client(join_link_of(room.handle()));
    ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
    ASSERT_TRUE(next_of_kind(room, TALVEX_EVENT_SESSION_STARTED).has_value());
    EXPECT_TRUE(wait_for_status(client.get(), 1));
    ASSERT_EQ(send_text(client.get(), "ninth"), 0);
    std::optional<PolledEvent> message = next_of_kind(room, TALVEX_EVENT_MESSAGE);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->data, "ninth");
}

}  // namespace
