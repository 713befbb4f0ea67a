// Starts a room server on 127.0.0.1 for tests and polls its events.
#ifndef TALVEX_TESTS_NETWORK_ROOM_FIXTURE_H
#define TALVEX_TESTS_NETWORK_ROOM_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/tcp_client.h"
#include "talvex_network.h"

namespace talvex::test {

inline std::vector<uint8_t> read_fixture_bundle() {
    std::ifstream in(std::string(TALVEX_TEST_BUILD_DIR) + "/tests/fixture_guest.bundle", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the site the fixture bundle was packed from, as its bytes.
inline std::string fixture_file(const std::string &name) {
    std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/tests/fixtures/guest_site/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PolledEvent {
    uint32_t kind;
    uint32_t connection_id;
    std::string data;
};

class Room {
public:
    explicit Room(const std::vector<uint8_t> &bundle = read_fixture_bundle()) : event_(new HostEvent) {
        handle_ = talvex_network_host_start(0, bundle.data(), bundle.size(), &port_);
    }
    ~Room() { stop(); }

    void stop() {
        talvex_network_host_stop(handle_);
        handle_ = nullptr;
    }

    TalvexNetworkHost *handle() const { return handle_; }
    uint16_t port() const { return port_; }

    // Polls until an event arrives or `timeout` passes.
    std::optional<PolledEvent> next_event(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (talvex_network_host_poll(handle_, event_.get()) == 1) {
                return PolledEvent{event_->kind, event_->connection_id,
                                   std::string(reinterpret_cast<const char *>(event_->data), event_->length)};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Takes events the way the game does, up to 16 (or `per_tick`) in each
    // tick of 60 a second, handing each to `take` until it returns false;
    // false when `limit` passes first.
    template <typename Take>
    bool poll_at_game_pace(Take take, std::chrono::seconds limit = std::chrono::seconds(60), int per_tick = 16) {
        constexpr auto kTick = std::chrono::nanoseconds(16666667);
        auto deadline = std::chrono::steady_clock::now() + limit;
        auto tick = std::chrono::steady_clock::now();
        while (tick < deadline) {
            for (int i = 0; i < per_tick && talvex_network_host_poll(handle_, event_.get()) == 1; ++i) {
                PolledEvent event{event_->kind, event_->connection_id,
                                  std::string(reinterpret_cast<const char *>(event_->data), event_->length)};
                if (!take(event)) return true;
            }
            tick += kTick;
            std::this_thread::sleep_until(tick);
        }
        return false;
    }

private:
    std::unique_ptr<HostEvent> event_;
    TalvexNetworkHost *handle_ = nullptr;
    uint16_t port_ = 0;
};

// A connection past the room's limit of eight is closed without an answer
// and posts a kind-6 event for connection id 0.
inline void expect_refused_at_the_limit(Room &room) {
    {
        TcpClient refused(room.port());
        refused.send_text(get_request("/"));
        bool closed = false;
        EXPECT_EQ(refused.read_to_end(std::chrono::seconds(5), &closed), "");
        EXPECT_TRUE(closed);
    }
    std::optional<PolledEvent> event = room.next_event();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, 6u);
    EXPECT_EQ(event->connection_id, 0u);
}

}  // namespace talvex::test

#endif
