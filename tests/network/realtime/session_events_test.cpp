/*
 * Seat disconnects and reconnects, and the pause, focus-lost and rematch
 * events, with the epochs they start.
 */
#include "realtime_fixture.h"

#include <climits>

TEST_F(RealtimeTest, DisconnectAndReconnectStartNewEpochs) {
    start(1, 4);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 1, 5, 4, 0, 0), 0);
    advance_to(5);
    // Pending when the seat changes, unlike the first input, which has already set the control
    // word. The seat change has to clear both.
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 2, 9, 6, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 9, 1, 0, 0), 0);

    EXPECT_EQ(talvex_realtime_disconnect(2), 0);
    EXPECT_EQ(talvex_realtime_current_epoch(2), 2);
    EXPECT_EQ(talvex_realtime_current_epoch(1), 1);
    // The word is cleared at once, without waiting for an advance.
    EXPECT_EQ(control(2), (Control{}));
    // The epoch is the current one, so the missing connection is the only reason for the refusal.
    EXPECT_EQ(talvex_realtime_schedule(2, 2, 1, 9, 0, 0, 0), -4);

    EXPECT_EQ(talvex_realtime_reconnect(2), 0);
    EXPECT_EQ(talvex_realtime_current_epoch(2), 3);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 3, 9, 0, 0, 0), -7);
    // Epoch 2 lasted only while the seat was disconnected. Reconnecting starts epoch 3, so inputs
    // naming either earlier epoch are stale.
    EXPECT_EQ(talvex_realtime_schedule(2, 2, 3, 9, 0, 0, 0), -7);
    /* Sequences start over in the new epoch. */
    EXPECT_EQ(talvex_realtime_schedule(2, 3, 1, 10, 7, 0, 0), 0);

    advance_to(9);
    EXPECT_EQ(control(2), (Control{})) << "an input of the old epoch survived the seat change";
    EXPECT_EQ(control(1), (Control{1, 0, 0}));
    advance_to(10);
    EXPECT_EQ(control(2), (Control{7, 0, 0}));

    /* Changing to the state the seat is already in is still a change. */
    EXPECT_EQ(talvex_realtime_reconnect(2), 0);
    EXPECT_EQ(talvex_realtime_current_epoch(2), 4);
    EXPECT_EQ(control(2), (Control{}));
    // Seat changes do not move the tick.
    EXPECT_EQ(talvex_realtime_current_tick(), 10);
}

TEST_F(RealtimeTest, SeatChangeDropsOnlyThatSeatsConflicts) {
    start(1, 2);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 1, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 2, 0, 0), -6);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 5, 20, 1, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 5, 20, 2, 0, 0), -6);
    // The seat is still connected; reconnecting it is enough to drop its inputs and conflicts and
    // to start epoch 2.
    EXPECT_EQ(talvex_realtime_reconnect(1), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 1, 0, 0), -6);
    EXPECT_EQ(talvex_realtime_schedule(1, 2, 5, 20, 1, 0, 0), 0);
}

TEST_F(RealtimeTest, SeatChangeChecksTheSeatBeforeItsEpoch) {
    start(1, 4);
    // Seat 4 is the first one beyond this session, and 7 would be valid only in a session of
    // eight. The others lie outside any session.
    const int32_t seats[] = {4, 7, 8, 1000, INT_MAX};
    for (int32_t seat : seats) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(talvex_realtime_disconnect(seat), -3);
        EXPECT_EQ(talvex_realtime_reconnect(seat), -3);
    }
    EXPECT_EQ(talvex_realtime_disconnect(-1), -3);
    EXPECT_EQ(talvex_realtime_disconnect(INT_MIN), -3);
    // The highest valid seat was not changed by its refused neighbours.
    EXPECT_EQ(talvex_realtime_current_epoch(3), 1);
}

TEST_F(RealtimeTest, ExhaustedEpochRefusesChangesWithoutEffect) {
    start(1, 3);
    SnapshotArgs snap;
    // An epoch cannot grow past INT_MAX, so seat 1 has no next epoch to move to. A snapshot brings
    // it there without counting up.
    snap.epoch[1] = INT_MAX;
    ASSERT_EQ(snap.apply(1, 0, 3), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 4, 0, 0, 0), 0);

    EXPECT_EQ(talvex_realtime_disconnect(1), -4);
    EXPECT_EQ(talvex_realtime_reconnect(1), -4);
    // A session event starts a new epoch for every seat, so one exhausted seat refuses it for all.
    // The checks below show that seat 0 keeps its epoch and its pending input, which means nothing
    // may be changed before all seats have been checked.
    EXPECT_EQ(talvex_realtime_pause(), -4);
    EXPECT_EQ(talvex_realtime_focus_lost(), -4);
    EXPECT_EQ(talvex_realtime_rematch(), -4);
    EXPECT_EQ(talvex_realtime_current_epoch(0), 1);
    EXPECT_EQ(talvex_realtime_current_epoch(1), INT_MAX);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 4, 0, 0, 0), 1) << "a refused event emptied the schedule";

    /* Other seats can still change. */
    EXPECT_EQ(talvex_realtime_disconnect(2), 0);
    EXPECT_EQ(talvex_realtime_current_epoch(2), 2);
}

TEST_F(RealtimeTest, SessionEventsEmptyTheScheduleAndStartNewEpochs) {
    // The function to call for one event, and whether that event takes the tick back to 0.
    struct Row {
        const char *name;
        int32_t (*post)(void);
        bool rewinds;
    };
    const Row rows[] = {
        {"pause", talvex_realtime_pause, false},
        {"focus lost", talvex_realtime_focus_lost, false},
        {"rematch", talvex_realtime_rematch, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp runs once for the whole test, so each row has to end the session of the row before
        // it.
        talvex_realtime_stop();
        start(1, 3);
        // Applied before the event, so that seat 0 has a control word to lose. The two inputs for
        // tick 8 stay pending.
        EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 3, 5, 0, 0), 0);
        advance_to(3);
        EXPECT_EQ(talvex_realtime_schedule(0, 1, 2, 8, 6, 0, 0), 0);
        EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 8, 6, 0, 0), 0);
        // Takes seat 2 to epoch 2, which is why the event leaves it at 3 and the other seats at 2.
        EXPECT_EQ(talvex_realtime_disconnect(2), 0);

        EXPECT_EQ(row.post(), 0);
        EXPECT_EQ(talvex_realtime_current_epoch(0), 2);
        EXPECT_EQ(talvex_realtime_current_epoch(1), 2);
        EXPECT_EQ(talvex_realtime_current_epoch(2), 3);
        EXPECT_EQ(control(0), (Control{}));
        EXPECT_EQ(talvex_realtime_current_tick(), row.rewinds ? 0 : 3);
        /* Seat 2 is connected again only after a rematch. */
        EXPECT_EQ(talvex_realtime_schedule(2, 3, 1, 9, 0, 0, 0), row.rewinds ? 0 : -4);

        /* Old-epoch inputs are gone and refused; sequences start over. */
        advance_to(8);
        // After a rematch the advance runs from 0 through 8 and otherwise from 3 to 8. Either way
        // it passes the tick of the old inputs, so one that had survived would show here.
        EXPECT_EQ(control(0), (Control{}));
        EXPECT_EQ(control(1), (Control{}));
        EXPECT_EQ(talvex_realtime_schedule(0, 1, 3, 10, 0, 0, 0), -7);
        // Sequence 1 was already used by seat 0 in epoch 1 and is accepted again in epoch 2.
        EXPECT_EQ(talvex_realtime_schedule(0, 2, 1, 10, 1, 0, 0), 0);
    }
}
