// A room answering a flood of requests from a device that has no business
// there (its page's files fetched as fast as it can, or handshakes with a
// wrong secret) still hands a seated phone's messages to the game at once:
// its round trip through a game taking 16 events a tick stays within twice
// the round trip of a quiet room.
//
// The figures are counted in the game's ticks, and each flooded round trip
// starts when the flood has filled every place the room keeps for what it
// answered (the overflow count rises), the worst moment for the phone,
// whatever the machine's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/flood.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"
#include "support/ws_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kTick = std::chrono::nanoseconds(16666667);
constexpr int kEventsPerTick = 16;
constexpr int kRounds = 7;
// Enough to keep the room answering while the game takes its events: each
// round starts with every place for the flood's events taken, so a faster
// flood would only take the machine's time from the room.
constexpr int kFloodThreads = 3;
// Far past what a quiet machine needs; a loaded one may be slow.
constexpr int kTickLimit = 60 * 60;
constexpr auto kFloodWait = 60s;
// A few ticks either way are the machine's scheduling, not the queue: a
// phone held behind a full queue waits some sixteen.
constexpr int kSlackTicks = 3;

// The game's side: polls up to 16 events a tick and echoes every message
// from `id`; the ticks until the phone has the echo of its `mark`. Each tick
// waits its whole length for the echo from the moment its polls end, so a
// game thread the machine kept waiting does not count ticks it never had.
int round_trip_ticks(Room &room, WsClient &phone, uint32_t id, uint8_t mark) {
    auto event = std::make_unique<HostEvent>();
    if (!phone.send_message({mark})) return kTickLimit;
    for (int tick = 1; tick <= kTickLimit; ++tick) {
        for (int i = 0; i < kEventsPerTick && talvex_network_host_poll(room.handle(), event.get()) == 1; ++i) {
            if (event->kind == 3 && event->connection_id == id && event->length == 1 && event->data[0] == mark)
                talvex_network_host_send(room.handle(), id, &mark, 1);
        }
        const auto tick_end = Clock::now() + kTick;
        for (auto left = tick_end - Clock::now(); left > 0ns; left = tick_end - Clock::now()) {
            talvex::ws::Event echo = phone.next(std::chrono::duration_cast<std::chrono::milliseconds>(left) + 1ms);
            if (echo.kind == talvex::ws::EventKind::message && echo.payload.size() == 1 && echo.payload[0] == mark)
                return tick;
        }
    }
    return kTickLimit;
}

int median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void fetch_page(uint16_t port) {
    TcpClient client(port);
    client.send_text(get_request("/"));
    client.read_to_end(60s);
}

void handshake_without_the_secret(uint16_t port) {
    WsClient client(port);
    UpgradeOptions options;
    options.protocols = session_protocols(std::string(64, '0'), 99);
    client.upgrade(options);
}

// Waits, without polling, until the room has had to drop what it answered:
// every place for it is taken.
bool flood_fills_the_room(Room &room) {
    const uint32_t before = talvex_network_host_overflow_count(room.handle());
    const auto deadline = Clock::now() + kFloodWait;
    while (talvex_network_host_overflow_count(room.handle()) == before) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct FloodCase {
    const char *name;
    void (*request)(uint16_t port);
};

void PrintTo(const FloodCase &flood, std::ostream *out) {
    *out << flood.name;
}

class FloodedRoom : public ::testing::TestWithParam<FloodCase> {};

}  // namespace

TEST_P(FloodedRoom, ASeatedPhonesRoundTripStaysWithinTwiceTheQuietOne) {
    Room room;
    ASSERT_NE(room.handle(), nullptr);
    WsClient seated(room.port());
    const uint32_t id = open_session(room, seated, 1);
    ASSERT_NE(id, 0u);

    std::vector<int> quiet;
    for (uint8_t mark = 0; mark < kRounds; ++mark) quiet.push_back(round_trip_ticks(room, seated, id, mark));

    std::vector<int> flooded;
    int flood_answers = 0;
    {
        Flood flood(room.port(), GetParam().request, kFloodThreads);
        for (uint8_t mark = kRounds; mark < 2 * kRounds; ++mark) {
            ASSERT_TRUE(flood_fills_the_room(room)) << "the flood did not flow";
            flooded.push_back(round_trip_ticks(room, seated, id, mark));
        }
        flood_answers = flood.answered();
    }
    EXPECT_GT(flood_answers, 0);
    EXPECT_LT(median(quiet), kTickLimit) << "no echo in a quiet room";
    EXPECT_LE(median(flooded), 2 * median(quiet) + kSlackTicks)
        << "quiet " << testing::PrintToString(quiet) << " ticks, flooded " << testing::PrintToString(flooded);
}

INSTANTIATE_TEST_SUITE_P(Attacks, FloodedRoom,
                         ::testing::Values(FloodCase{"FileRequests", fetch_page},
                                           FloodCase{"WrongSecretHandshakes", handshake_without_the_secret}),
                         [](const ::testing::TestParamInfo<FloodCase> &info) { return std::string(info.param.name); });
