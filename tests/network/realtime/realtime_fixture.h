/*
 * Shared set-up for the realtime scheduler tests. The realtime session is
 * process-wide, so every test starts and ends without one.
 */
#ifndef TALVEX_TESTS_REALTIME_FIXTURE_H
#define TALVEX_TESTS_REALTIME_FIXTURE_H

#include "talvex_network.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

class RealtimeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(talvex_realtime_stop(), 0); }
    void TearDown() override { talvex_realtime_stop(); }

    static void start(int32_t input_lead, int32_t seat_count) {
        ASSERT_EQ(talvex_realtime_start(1, 1, 1, input_lead, seat_count), 0);
    }

    static void advance_to(int32_t tick) {
        while (talvex_realtime_current_tick() < tick) ASSERT_EQ(talvex_realtime_advance(), 0);
        ASSERT_EQ(talvex_realtime_current_tick(), tick);
    }

    struct Control {
        uint32_t buttons = 0;
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Control &) const = default;
    };

    static Control control(int32_t seat) {
        Control c;
        EXPECT_EQ(talvex_realtime_read_control(seat, &c.buttons, &c.x, &c.y), 0);
        return c;
    }
};

/* Per-seat arrays of a snapshot, filled with a consistent default state:
 * every seat connected, idle, in epoch 1. */
struct SnapshotArgs {
    std::array<uint32_t, 8> buttons{};
    std::array<int32_t, 8> x{};
    std::array<int32_t, 8> y{};
    std::array<int32_t, 8> applied{};
    std::array<int32_t, 8> epoch{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 8> connected{1, 1, 1, 1, 1, 1, 1, 1};

    int32_t apply(int32_t revision, int32_t tick, int32_t count) const {
        return talvex_realtime_apply_snapshot(revision, tick, count, buttons.data(), x.data(), y.data(), applied.data(),
                                              epoch.data(), connected.data());
    }
};

#endif
