#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "room_server.h"

using namespace talvex::net;

namespace {

HostConfig small_config() {
    HostConfig config;
    config.room_secret.assign(32, 7);
    config.bind_address = 0x7F000001;
    return config;
}

// A host record with its queues and state but no socket or thread.
std::unique_ptr<HostRecord> detached_host() {
    HostConfig config = small_config();
    std::unique_ptr<HostRecord> host = make_host_record(config);
    host->state->stop_flag = true;  // nothing to stop
    return host;
}

std::vector<uint8_t> bytes(size_t n) {
    return std::vector<uint8_t>(n, 0xAB);
}

}  // namespace

TEST(ByteBudget, FillsExactlyAndRefusesPastLimit) {
    ByteBudget budget(1048576);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(budget.reserve(65536)) << i;
    EXPECT_EQ(budget.queued(), 1048576u);
    EXPECT_FALSE(budget.reserve(1));
    EXPECT_TRUE(budget.reserve(0));
    budget.release(65536);
    EXPECT_TRUE(budget.reserve(65536));
    EXPECT_FALSE(budget.reserve(1));
}

TEST(ByteBudget, ConcurrentReserveAndReleaseEndAtZero) {
    ByteBudget budget(65536);
    std::atomic<size_t> granted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                if (budget.reserve(1000)) {
                    granted.fetch_add(1);
                    EXPECT_LE(budget.queued(), 65536u);
                    budget.release(1000);
                }
            }
        });
    }
    for (auto &thread : threads) thread.join();
    EXPECT_EQ(budget.queued(), 0u);
    EXPECT_GT(granted.load(), 0u);
}

TEST(HostEvents, PushAndTakeKeepBudgetAndOrder) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    push_event(state, HostEventKind::message, 9, bytes(1000));
    push_event(state, HostEventKind::session_ended, 9);
    EXPECT_EQ(state.budget.queued(), 1000u);

    auto first = take_event(*host);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, HostEventKind::message);
    EXPECT_EQ(first->data.size(), 1000u);
    EXPECT_EQ(state.budget.queued(), 0u);
    auto second = take_event(*host);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, HostEventKind::session_ended);
    EXPECT_FALSE(take_event(*host));
}

TEST(HostEvents, FullBudgetBecomesOverflowEvent) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    ASSERT_TRUE(state.budget.reserve(1000000));
    push_event(state, HostEventKind::message, 4, bytes(65536));
    EXPECT_EQ(state.overflow_count.load(), 1u);
    auto event = take_event(*host);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, HostEventKind::overflow);
    EXPECT_EQ(event->connection_id, 4u);
    EXPECT_TRUE(event->data.empty());
    EXPECT_EQ(state.budget.queued(), 1000000u);
}

constexpr size_t kShare = kEventQueueCapacity / kMaxConnectionsLimit;  // 32 places

// Fills the event queue's 256 places with 10-byte messages, each of eight
// connections (ids 1 to 8) taking its share.
void fill_event_queue(RoomServerState &state) {
    for (size_t i = 0; i < kEventQueueCapacity; ++i) {
        push_event(state, HostEventKind::message, static_cast<uint32_t>(1 + i / kShare), bytes(10));
    }
}

TEST(HostEvents, FullQueueDropsWithoutOverflowEvent) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    fill_event_queue(state);
    EXPECT_EQ(state.overflow_count.load(), 0u);
    push_event(state, HostEventKind::message, 9, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 1u);
    EXPECT_EQ(state.budget.queued(), 10 * kEventQueueCapacity);  // the dropped event's bytes came back
    size_t taken = 0;
    while (auto event = take_event(*host)) {
        EXPECT_EQ(event->connection_id, 1 + taken / kShare);
        ++taken;
    }
    EXPECT_EQ(taken, kEventQueueCapacity);
    EXPECT_EQ(state.budget.queued(), 0u);
}

// Marks connections first..last as live sessions.
void set_live(RoomServerState &state, uint32_t first, uint32_t last, bool live = true) {
    for (uint32_t id = first; id <= last; ++id) set_session_live(state, id, live);
}

// In a room of eight live sessions, a flooding connection keeps no more than
// its share of places and bytes: its excess is dropped and counted, its
// overflow events find no place either, and every other connection's events
// and its own session end still get in.
TEST(HostEvents, AConnectionHoldsAtMostItsShare) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    set_live(state, 1, 8);
    for (size_t i = 0; i < kShare + 100; ++i) push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 100u);
    offer_overflow_event(state, 1);
    EXPECT_EQ(state.overflow_count.load(), 100u);  // dropped without a second count
    push_event(state, HostEventKind::message, 2, bytes(10));
    push_event(state, HostEventKind::session_ended, 1);
    offer_overflow_event(state, 0);

    // Bytes: two of the largest messages are a connection's eighth of 1 MiB.
    for (int i = 0; i < 3; ++i) push_event(state, HostEventKind::message, 3, bytes(65536));
    EXPECT_EQ(state.overflow_count.load(), 101u);
    push_event(state, HostEventKind::message, 3, bytes(0));
    EXPECT_EQ(state.overflow_count.load(), 101u);
    EXPECT_EQ(state.budget.queued(), 10 * (kShare + 1) + 2 * 65536u);

    std::vector<std::pair<HostEventKind, uint32_t>> seen;
    while (auto event = take_event(*host)) seen.emplace_back(event->kind, event->connection_id);
    ASSERT_EQ(seen.size(), kShare + 6);
    for (size_t i = 0; i < kShare; ++i) EXPECT_EQ(seen[i], std::make_pair(HostEventKind::message, 1u)) << i;
    EXPECT_EQ(seen[kShare], std::make_pair(HostEventKind::message, 2u));
    EXPECT_EQ(seen[kShare + 1], std::make_pair(HostEventKind::session_ended, 1u));
    for (size_t i = kShare + 2; i < kShare + 5; ++i) EXPECT_EQ(seen[i], std::make_pair(HostEventKind::message, 3u));
    // The refused connection is a notice: it waits behind every session event.
    EXPECT_EQ(seen[kShare + 5], std::make_pair(HostEventKind::overflow, 0u));
    EXPECT_EQ(state.budget.queued(), 0u);

    // Taken events give the share back.
    push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 101u);
    EXPECT_TRUE(take_event(*host));
}

// With fewer connections in the room, each connection's share is larger.
TEST(HostEvents, TheShareSplitsTheQueueBetweenTheRoomsConnections) {
    HostConfig config = small_config();
    config.max_connections = 2;
    std::unique_ptr<HostRecord> host = make_host_record(config);
    host->state->stop_flag = true;
    RoomServerState &state = *host->state;
    set_live(state, 1, 2);
    for (size_t i = 0; i < kEventQueueCapacity; ++i) push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), kEventQueueCapacity / 2);
    push_event(state, HostEventKind::message, 2, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), kEventQueueCapacity / 2);
    size_t taken = 0;
    while (take_event(*host)) ++taken;
    EXPECT_EQ(taken, kEventQueueCapacity / 2 + 1);
}

// A connection alone may use the whole queue and the whole budget. Once
// another session is live it keeps to its share again (the other's message
// gets the first place the game frees), and when that session ends it may
// fill the queue again.
TEST(HostEvents, AConnectionAloneMayFillTheQueue) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    set_live(state, 1, 1);
    for (size_t i = 0; i < kEventQueueCapacity; ++i) push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 0u);
    push_event(state, HostEventKind::message, 1, bytes(10));  // the queue is full
    EXPECT_EQ(state.overflow_count.load(), 1u);

    set_live(state, 2, 2);
    ASSERT_TRUE(take_event(*host));
    push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 2u);
    push_event(state, HostEventKind::message, 2, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 2u);
    // The game takes the flood down to its share of 32 places.
    for (size_t i = 0; i < kEventQueueCapacity - kShare - 1; ++i) ASSERT_TRUE(take_event(*host));
    push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 3u);
    ASSERT_TRUE(take_event(*host));
    push_event(state, HostEventKind::message, 1, bytes(10));  // back within its share
    EXPECT_EQ(state.overflow_count.load(), 3u);
    set_live(state, 2, 2, false);
    for (size_t i = 0; i < kShare; ++i) push_event(state, HostEventKind::message, 1, bytes(10));
    EXPECT_EQ(state.overflow_count.load(), 3u);
    while (take_event(*host)) {
    }

    // Sixteen of the largest messages are the whole budget.
    for (int i = 0; i < 16; ++i) push_event(state, HostEventKind::message, 1, bytes(65536));
    EXPECT_EQ(state.overflow_count.load(), 3u);
    EXPECT_EQ(state.budget.queued(), state.budget.limit());
    while (take_event(*host)) {
    }
    // With a second session live, two of them are its eighth of the budget.
    set_live(state, 2, 2);
    for (int i = 0; i < 3; ++i) push_event(state, HostEventKind::message, 1, bytes(65536));
    EXPECT_EQ(state.overflow_count.load(), 4u);
    push_event(state, HostEventKind::message, 2, bytes(65536));
    EXPECT_EQ(state.overflow_count.load(), 4u);
    EXPECT_EQ(state.budget.queued(), 3 * 65536u);
}

// A phone's message that finds no room is not dropped: it stays with the
// session, nothing is counted and its bytes are not held, and it gets in once
// the game has taken an event.
TEST(HostEvents, APhonesMessageWithoutRoomStaysWithItsSession) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    set_live(state, 1, 1);
    for (size_t i = 0; i < kEventQueueCapacity; ++i) {
        std::vector<uint8_t> message = bytes(10);
        ASSERT_EQ(offer_message_event(state, 1, message), MessageOffer::accepted) << i;
    }
    std::vector<uint8_t> message = bytes(1000);
    EXPECT_EQ(offer_message_event(state, 1, message), MessageOffer::no_room);
    EXPECT_EQ(message, bytes(1000));
    EXPECT_EQ(state.overflow_count.load(), 0u);
    EXPECT_EQ(state.budget.queued(), 10 * kEventQueueCapacity);

    ASSERT_TRUE(take_event(*host));
    EXPECT_EQ(offer_message_event(state, 1, message), MessageOffer::accepted);
    while (take_event(*host)) {
    }

    // Without budget it waits the same way, also for a connection within its share.
    ASSERT_TRUE(state.budget.reserve(state.budget.limit() - 500));
    std::vector<uint8_t> another = bytes(1000);
    EXPECT_EQ(offer_message_event(state, 3, another), MessageOffer::no_room);
    EXPECT_EQ(state.overflow_count.load(), 0u);
    EXPECT_FALSE(take_event(*host));
    state.budget.release(1000);
    EXPECT_EQ(offer_message_event(state, 3, another), MessageOffer::accepted);

    state.events->close();
    std::vector<uint8_t> late = bytes(10);
    EXPECT_EQ(offer_message_event(state, 3, late), MessageOffer::closed);
    EXPECT_EQ(state.budget.queued(), state.budget.limit() - 500);  // only the late one's bytes came back
}

TEST(HostEvents, SessionEdgesTakeTheReserveOfAFullQueue) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    fill_event_queue(state);
    // Every other session event still finds the queue full at 256.
    push_event(state, HostEventKind::message, 9, bytes(10));
    offer_overflow_event(state, 9);
    std::vector<uint8_t> held = bytes(10);
    EXPECT_EQ(offer_message_event(state, 9, held), MessageOffer::no_room);
    EXPECT_EQ(state.overflow_count.load(), 1u);
    EXPECT_EQ(state.budget.queued(), 10 * kEventQueueCapacity);

    // Joins and leaves fill the reserve; past it they are dropped and counted.
    for (size_t i = 0; i < kSessionEventReserve; ++i) {
        if (i % 2 == 0) {
            push_event(state, HostEventKind::session_started, 100 + static_cast<uint32_t>(i), bytes(15));
        } else {
            push_event(state, HostEventKind::session_ended, 100 + static_cast<uint32_t>(i));
        }
    }
    EXPECT_EQ(state.overflow_count.load(), 1u);
    push_event(state, HostEventKind::session_ended, 999);
    EXPECT_EQ(state.overflow_count.load(), 2u);

    for (size_t i = 0; i < kEventQueueCapacity; ++i) {
        auto event = take_event(*host);
        ASSERT_TRUE(event);
        ASSERT_EQ(event->connection_id, 1 + i / kShare);
    }
    for (size_t i = 0; i < kSessionEventReserve; ++i) {
        auto event = take_event(*host);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, i % 2 == 0 ? HostEventKind::session_started : HostEventKind::session_ended);
        EXPECT_EQ(event->connection_id, 100 + i);
    }
    EXPECT_FALSE(take_event(*host));
    EXPECT_EQ(state.budget.queued(), 0u);
}

// What the room answered without a session (files served, requests and
// handshakes answered or refused, connections refused at the door) waits
// apart from the sessions' events and is taken only when none of those
// waits: a flood of it never stands ahead of a player's message, never takes
// its place, and never spends the budget its messages need.
TEST(HostEvents, NoticesWaitBehindEverySessionEventInPlacesOfTheirOwn) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    set_live(state, 1, 2);
    for (size_t i = 0; i < kNoticeCapacity; ++i) {
        uint32_t number = 1000 + static_cast<uint32_t>(i);
        if (i % 3 == 0) push_event(state, HostEventKind::file_served, number, bytes(8));
        if (i % 3 == 1) push_event(state, HostEventKind::no_session, number);
        if (i % 3 == 2) offer_overflow_event(state, 0);
    }
    EXPECT_EQ(state.overflow_count.load(), 0u);
    push_event(state, HostEventKind::file_served, 5000, bytes(8));
    push_event(state, HostEventKind::no_session, 5001);
    EXPECT_EQ(state.overflow_count.load(), 2u);  // past the notices' places

    // The players' events all find room, and come first.
    fill_event_queue(state);
    EXPECT_EQ(state.overflow_count.load(), 2u);
    for (size_t i = 0; i < kEventQueueCapacity; ++i) {
        auto event = take_event(*host);
        ASSERT_TRUE(event);
        ASSERT_EQ(event->kind, HostEventKind::message);
    }
    std::vector<uint8_t> message = bytes(144);
    ASSERT_EQ(offer_message_event(state, 2, message), MessageOffer::accepted);
    push_event(state, HostEventKind::session_ended, 1);
    auto first = take_event(*host);
    auto second = take_event(*host);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, HostEventKind::message);
    EXPECT_EQ(second->kind, HostEventKind::session_ended);

    // Then the notices, oldest first.
    for (size_t i = 0; i < kNoticeCapacity; ++i) {
        auto event = take_event(*host);
        ASSERT_TRUE(event);
        HostEventKind kind = i % 3 == 0 ? HostEventKind::file_served
                             : i % 3 == 1 ? HostEventKind::no_session
                                          : HostEventKind::overflow;
        ASSERT_EQ(event->kind, kind) << i;
        ASSERT_EQ(event->connection_id, kind == HostEventKind::overflow ? 0u : 1000 + i);
    }
    EXPECT_FALSE(take_event(*host));
    EXPECT_EQ(state.budget.queued(), 0u);
}

// The notices' data together stay within one connection's share of the byte
// budget: the long request targets of a flood are dropped and counted past
// it, and the budget keeps its room for the players.
TEST(HostEvents, NoticesKeepToOneShareOfTheBudget) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    const size_t share = state.budget.limit() / kMaxConnectionsLimit;
    const size_t target = 8000;  // a request head's target can be almost 8 KiB
    const size_t fit = share / target;
    for (size_t i = 0; i < fit + 5; ++i) push_event(state, HostEventKind::file_served, 1000 + i, bytes(target));
    EXPECT_EQ(state.overflow_count.load(), 5u);
    EXPECT_EQ(state.budget.queued(), fit * target);
    std::vector<uint8_t> message = bytes(65536);
    EXPECT_EQ(offer_message_event(state, 2, message), MessageOffer::accepted);

    auto first = take_event(*host);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, HostEventKind::message);
    size_t served = 0;
    size_t dropped = 0;
    while (auto event = take_event(*host)) {
        served += event->kind == HostEventKind::file_served ? 1 : 0;
        dropped += event->kind == HostEventKind::overflow && event->connection_id >= 1000 ? 1 : 0;
    }
    EXPECT_EQ(served, fit);
    EXPECT_EQ(dropped, 0u);  // a notice refused for its lane is dropped without an event, as by a full queue
    EXPECT_EQ(state.budget.queued(), 0u);
}

TEST(HostEvents, SessionStartIsKeptWhenTheBudgetIsSpent) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    ASSERT_TRUE(state.budget.reserve(state.budget.limit()));
    push_event(state, HostEventKind::session_started, 7, bytes(15));
    push_event(state, HostEventKind::message, 7, bytes(1));  // still refused by the budget
    EXPECT_EQ(state.overflow_count.load(), 1u);

    auto started = take_event(*host);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->kind, HostEventKind::session_started);
    EXPECT_EQ(started->data.size(), 15u);
    EXPECT_EQ(state.budget.queued(), state.budget.limit());
    auto replaced = take_event(*host);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->kind, HostEventKind::overflow);
    EXPECT_EQ(replaced->connection_id, 7u);
}

TEST(SendPath, OutcomesOfBudgetFullAndClosed) {
    auto host = detached_host();
    RoomServerState &state = *host->state;
    const std::vector<uint8_t> big = bytes(65536);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(send_to_connection(*host, 3, big.data(), big.size()), SendOutcome::queued);
    EXPECT_EQ(send_to_connection(*host, 3, big.data(), big.size()), SendOutcome::refused_budget);
    EXPECT_EQ(state.overflow_count.load(), 0u);
    EXPECT_FALSE(take_event(*host));

    // Zero bytes cost nothing; fill the command queue with them.
    std::unique_ptr<HostRecord> other = detached_host();
    uint8_t none = 0;
    for (size_t i = 0; i < kCommandQueueCapacity; ++i) {
        ASSERT_EQ(send_to_connection(*other, 5, &none, 0), SendOutcome::queued);
    }
    const std::vector<uint8_t> small = bytes(100);
    EXPECT_EQ(send_to_connection(*other, 5, small.data(), small.size()), SendOutcome::refused_full);
    EXPECT_EQ(other->state->overflow_count.load(), 1u);
    EXPECT_EQ(other->state->budget.queued(), 0u);
    auto event = take_event(*other);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, HostEventKind::overflow);
    EXPECT_EQ(event->connection_id, 5u);

    other->commands->close();
    EXPECT_EQ(send_to_connection(*other, 5, small.data(), small.size()), SendOutcome::refused_closed);
    EXPECT_EQ(other->state->overflow_count.load(), 1u);
    EXPECT_EQ(other->state->budget.queued(), 0u);
}
