/*
 * Start, stop and the results of every realtime function with bad
 * arguments or without a session.
 */
#include "realtime_fixture.h"

#include <climits>

// Pins the result codes of the realtime functions when settings or arguments are out of range,
// when a session already exists and when none does. The functions share one session: start creates
// it and refuses while one exists, and stop removes it. A missing session or a bad seat gives
// different codes from different functions, so the checks tell which test a function makes first.
// Tests that read state back also show that a refused call left the session or the output
// variables as they were.
TEST_F(RealtimeTest, StartChecksItsSettings) {
    struct Row {
        int32_t s1, s2, s3, lead, seats, expected;
    };
    // The first two rows are the accepted extremes. Every later row has a single value out of
    // range, so its -1 can only come from that value: a lead of 240 passes and 241 does not.
    const Row rows[] = {
        {1, 1, 1, 1, 1, 0},     {1000, 1000, 1000, 240, 8, 0}, {1, 1, 1, 241, 4, -1}, {0, 1, 1, 1, 4, -1},
        {1, 1001, 1, 1, 4, -1}, {1, 1, 0, 1, 4, -1},           {1, 1, 1, 0, 4, -1},   {1, 1, 1, 1, 9, -1},
        {1, 1, 1, 1, 0, -1},    {1, 1, 1, 1, -1, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.s1 << "," << r.s2 << "," << r.s3 << "," << r.lead << "," << r.seats);
        EXPECT_EQ(talvex_realtime_start(r.s1, r.s2, r.s3, r.lead, r.seats), r.expected);
        // Without this stop the session from the first row would remain, and the second row would
        // get -3 instead of 0.
        talvex_realtime_stop();
    }
}

TEST_F(RealtimeTest, SecondStartIsRefusedAndLeavesTheFirstSession) {
    start(2, 3);
    advance_to(4);
    EXPECT_EQ(talvex_realtime_start(1, 1, 1, 1, 8), -3);
    /* A bad seat count is only noticed once no session exists. */
    EXPECT_EQ(talvex_realtime_start(1, 1, 1, 1, 9), -3);
    EXPECT_EQ(talvex_realtime_start(1, 1, 1, 1, 0), -3);
    /* Other settings are checked before the session is looked at. */
    EXPECT_EQ(talvex_realtime_start(1, 1, 1, 241, 4), -1);
    // The tick is still 4 and seat 3 still does not exist, so the refused calls neither restarted
    // the session nor widened it from three seats to eight.
    EXPECT_EQ(talvex_realtime_current_tick(), 4);
    EXPECT_EQ(talvex_realtime_current_epoch(2), 1);
    EXPECT_EQ(talvex_realtime_current_epoch(3), -1);

    EXPECT_EQ(talvex_realtime_stop(), 0);
    // Stopping with no session also returns 0, so cleanup may call it twice.
    EXPECT_EQ(talvex_realtime_stop(), 0);
    start(2, 3);
    EXPECT_EQ(talvex_realtime_current_tick(), 0);
}

TEST_F(RealtimeTest, EveryFunctionWithoutASession) {
    uint32_t buttons = 0;
    int32_t x = 0, y = 0;
    const SnapshotArgs snap;
    const uint32_t empty_payload[8] = {0x52, 0x54, 0x43, 0x31, 0, 1, 0, 0};
    // Without a session, functions that only change it return -2, those that take inputs,
    // snapshots, hashes or payloads or read controls return -3, and the plain queries return -1.
    EXPECT_EQ(talvex_realtime_advance(), -2);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 5, 0, 0, 0), -3);
    EXPECT_EQ(snap.apply(1, 0, 1), -3);
    EXPECT_EQ(talvex_realtime_current_tick(), -1);
    EXPECT_EQ(talvex_realtime_current_epoch(0), -1);
    EXPECT_EQ(talvex_realtime_read_control(0, &buttons, &x, &y), -3);
    EXPECT_EQ(talvex_realtime_record_hash(0, 1, 2), -3);
    EXPECT_EQ(talvex_realtime_resync_required(), -1);
    EXPECT_EQ(talvex_realtime_disconnect(0), -2);
    EXPECT_EQ(talvex_realtime_reconnect(0), -2);
    EXPECT_EQ(talvex_realtime_pause(), -2);
    EXPECT_EQ(talvex_realtime_focus_lost(), -2);
    EXPECT_EQ(talvex_realtime_rematch(), -2);
    EXPECT_EQ(talvex_realtime_submit_payload(empty_payload, 8), -3);

    /* Argument checks come before the session is looked at. */
    EXPECT_EQ(talvex_realtime_schedule(8, 1, 1, 5, 0, 0, 0), -1);
    EXPECT_EQ(talvex_realtime_read_control(0, nullptr, &x, &y), -1);
    EXPECT_EQ(talvex_realtime_read_control(-1, &buttons, &x, &y), -1);
    EXPECT_EQ(talvex_realtime_record_hash(-1, 1, 2), -1);
    // For disconnect and reconnect -3 means a bad seat and -2 no session, whereas schedule uses -3
    // for no session.
    EXPECT_EQ(talvex_realtime_disconnect(-1), -3);
    EXPECT_EQ(talvex_realtime_reconnect(-1), -3);
    EXPECT_EQ(snap.apply(0, 0, 1), -1);
}

TEST_F(RealtimeTest, ScheduleChecksItsArgumentsBeforeTheSession) {
    start(1, 8);
    struct Row {
        int32_t seat, epoch, sequence, tick, buttons, x, y;
    };
    const Row bad[] = {
        {-1, 1, 1, 5, 0, 0, 0},  {8, 1, 1, 5, 0, 0, 0},    {0, 0, 1, 5, 0, 0, 0},     {0, 1, 0, 5, 0, 0, 0},
        {0, 1, 1, -1, 0, 0, 0},  {0, 1, 1, 5, -1, 0, 0},   {0, 1, 1, 5, 65536, 0, 0}, {0, 1, 1, 5, 0, -129, 0},
        {0, 1, 1, 5, 0, 128, 0}, {0, 1, 1, 5, 0, 0, -129}, {0, 1, 1, 5, 0, 0, 128},
    };
    for (const Row &r : bad)
        EXPECT_EQ(talvex_realtime_schedule(r.seat, r.epoch, r.sequence, r.tick, r.buttons, r.x, r.y), -1);
    // The far end of the accepted ranges: the last of eight seats, all 16 button bits and both
    // signed 8-bit limits, read back unchanged at tick 5.
    EXPECT_EQ(talvex_realtime_schedule(7, 1, 1, 5, 65535, -128, 127), 0);
    advance_to(5);
    EXPECT_EQ(control(7), (Control{65535, -128, 127}));
}

TEST_F(RealtimeTest, SeatQueriesStopAtTheSeatCount) {
    start(1, 3);
    // The 9s are markers: they must survive the refused reads below and be overwritten by the
    // successful one.
    uint32_t buttons = 9;
    int32_t x = 9, y = 9;
    EXPECT_EQ(talvex_realtime_current_epoch(2), 1);
    EXPECT_EQ(talvex_realtime_current_epoch(3), -1);
    EXPECT_EQ(talvex_realtime_current_epoch(INT_MAX), -1);
    // A seat at or above the seat count gives -3 here, while a negative seat gives -1.
    EXPECT_EQ(talvex_realtime_read_control(3, &buttons, &x, &y), -3);
    EXPECT_EQ(talvex_realtime_read_control(INT_MAX, &buttons, &x, &y), -3);
    EXPECT_EQ(talvex_realtime_schedule(3, 1, 1, 5, 0, 0, 0), -1);
    EXPECT_EQ(buttons, 9u);
    EXPECT_EQ(talvex_realtime_read_control(2, &buttons, &x, &y), 0);
    EXPECT_EQ(buttons, 0u);
}
