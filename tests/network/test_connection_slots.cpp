// A full room still serves its page: the players' sessions and the page's
// file requests hold slots apart, a request beyond the busy slots waits for
// one instead of being dropped, and neither connections whose request heads
// are not whole nor peers that do not read their answers hold one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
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

constexpr int kPhoneSeats = 7;
// A browser asks for a page's files several at a time on connections of
// their own; this is a burst of a page and a half.
constexpr int kPageBurst = 40;
constexpr auto kAnswerWait = TcpClient::kAnswerWait;

// Sends `count` requests for the page at once, each on its own connection,
// then reads every answer; the number served.
int load_page_burst(Room &room, int count) {
    std::vector<std::unique_ptr<TcpClient>> requests;
    for (int i = 0; i < count; ++i) {
        requests.push_back(std::make_unique<TcpClient>(room.port()));
        EXPECT_TRUE(requests.back()->send_text(get_request("/")));
    }
    int answered = 0;
    for (auto &request : requests) answered += served(request->read_to_end(kAnswerWait)) ? 1 : 0;
    return answered;
}

// Takes events until `count` of `kind` have come; false on a time-out.
bool take_events_of_kind(Room &room, uint32_t kind, int count) {
    while (count > 0) {
        std::optional<PolledEvent> event = room.next_event(kAnswerWait);
        if (!event) return false;
        if (event->kind == kind) --count;
    }
    return true;
}

}  // namespace

TEST(ConnectionSlots, AFullRoomStillServesEveryFileOfABurst) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    std::vector<std::unique_ptr<WsClient>> seated;
    for (int credential = 1; credential <= kPhoneSeats; ++credential) {
        seated.push_back(std::make_unique<WsClient>(room.port()));
        EXPECT_NE(open_session(room, *seated.back(), credential), 0u) << credential;
    }
    EXPECT_EQ(load_page_burst(room, kPageBurst), kPageBurst);
    EXPECT_TRUE(take_events_of_kind(room, 2, kPageBurst));

    // A phone beyond the last seat has a session too (the game tells it the
    // room is full), and the page still loads for a reloading player.
    WsClient beyond(room.port());
    EXPECT_NE(open_session(room, beyond, kPhoneSeats + 1), 0u);
    EXPECT_EQ(load_page_burst(room, kPageBurst), kPageBurst);
    EXPECT_TRUE(take_events_of_kind(room, 2, kPageBurst));
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);

    // Every session is still live and heard.
    for (auto &phone : seated) EXPECT_TRUE(phone->send_message({1, 2, 3}));
    EXPECT_TRUE(take_events_of_kind(room, 3, kPhoneSeats));
}

TEST(ConnectionSlots, ConnectionsThatSendNothingKeepNoPhoneOut) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    // Far more than the room's slots and its waiting places: the oldest
    // silent ones give way to newcomers.
    std::vector<std::unique_ptr<TcpClient>> silent;
    for (int i = 0; i < 200; ++i) silent.push_back(std::make_unique<TcpClient>(room.port()));

    EXPECT_EQ(load_page_burst(room, 12), 12);
    EXPECT_TRUE(take_events_of_kind(room, 2, 12));
    WsClient phone(room.port());
    EXPECT_NE(open_session(room, phone, 1), 0u);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(ConnectionSlots, UnfinishedHeadsHoldNoSlot) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    // Eight requests whose heads are not finished hold none of the eight
    // request slots: a ninth is served while they wait, and each of them
    // is served once its head is whole.
    std::vector<std::unique_ptr<TcpClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<TcpClient>(room.port()));
        ASSERT_TRUE(slow.back()->send_text("GET / HTTP/1.1\r\n"));
    }
    TcpClient ninth(room.port());
    ASSERT_TRUE(ninth.send_text(get_request("/")));
    EXPECT_TRUE(served(ninth.read_to_end(kAnswerWait)));

    for (auto &client : slow) ASSERT_TRUE(client->send_text("\r\n"));
    for (auto &client : slow) EXPECT_TRUE(served(client->read_to_end(kAnswerWait)));
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(ConnectionSlots, WholeRequestsAreServedWhileUnfinishedHeadsFillThePlacesAndStalledReadersWait) {
    Room room(bundle_with_large_file());
    ASSERT_NE(room.handle(), nullptr);
    // Eight peers that never read wait for answers that cannot be written,
    // holding no request slot, and 128 unfinished heads fill the waiting
    // places: a burst of whole requests is served at once, the first taking
    // the place of the oldest unfinished head.
    std::vector<std::unique_ptr<TcpClient>> stalled;
    for (int i = 0; i < 8; ++i) {
        stalled.push_back(std::make_unique<TcpClient>(room.port(), kSlowReader));
        ASSERT_TRUE(stalled.back()->send_text(get_request("/big.bin")));
    }
    std::vector<std::unique_ptr<TcpClient>> unfinished;
    for (int i = 0; i < 128; ++i) {
        unfinished.push_back(std::make_unique<TcpClient>(room.port()));
        ASSERT_TRUE(unfinished.back()->send_text("GET / HTTP/1.1\r\n"));
    }
    std::vector<std::unique_ptr<TcpClient>> whole;
    for (int i = 0; i < 64; ++i) {
        whole.push_back(std::make_unique<TcpClient>(room.port()));
        ASSERT_TRUE(whole.back()->send_text(get_request("/")));
    }
    int answered = 0;
    for (auto &client : whole) answered += served(client->read_to_end(kAnswerWait)) ? 1 : 0;
    EXPECT_EQ(answered, 64);
    // The stalled readers are still waiting on their answers.
    EXPECT_TRUE(take_events_of_kind(room, 2, 64));
    std::optional<PolledEvent> next = room.next_event(0ms);
    EXPECT_FALSE(next && next->kind == 2) << "a stalled answer was done with already";
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

// A client flooding the room with file requests on many connections, as fast
// as the room answers them (faster than the game takes their events), keeps
// no seated phone's message from the game: polling at its own pace, the game
// hears every one, none held back for long (some 0.3 s behind the flood's
// events on a quiet machine; the bound leaves room for a loaded one).
TEST(ConnectionSlots, AFloodOfFileRequestsDoesNotHoldBackASeatedPhone) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    WsClient seated(room.port());
    const uint32_t id = open_session(room, seated, 1);
    ASSERT_NE(id, 0u);

    std::atomic<bool> flooding{true};
    std::atomic<int> flood_answers{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < 6; ++i) {
        flood.emplace_back([&] {
            while (flooding) {
                TcpClient client(room.port());
                client.send_text(get_request("/"));
                if (served(client.read_to_end(kAnswerWait))) ++flood_answers;
            }
        });
    }
    constexpr int kMessages = 20;
    std::vector<Clock::time_point> sent_at(kMessages);
    std::thread phone([&] {
        for (uint8_t n = 0; n < kMessages; ++n) {
            sent_at[n] = Clock::now();
            seated.send_message({n});
            std::this_thread::sleep_for(100ms);
        }
    });
    int heard = 0;
    Clock::duration slowest{};
    room.poll_at_game_pace([&](const PolledEvent &event) {
        if (event.kind != 3 || event.connection_id != id || event.data.size() != 1) return true;
        slowest = std::max(slowest, Clock::now() - sent_at[static_cast<uint8_t>(event.data[0])]);
        return ++heard < kMessages;
    });
    phone.join();
    flooding = false;
    for (std::thread &t : flood) t.join();
    EXPECT_EQ(heard, kMessages);
    EXPECT_GT(flood_answers.load(), kMessages) << "the flood did not flow";
    EXPECT_LT(slowest, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms";
}
