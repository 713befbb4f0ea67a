/*
 * Snapshots from an authority: what they replace, and which ones are
 * refused without changing anything.
 */
#include "realtime_fixture.h"

#include <climits>
#include <functional>

namespace {

/* Four seats at tick 5; seat 0 has sequence 3 pending for tick 8 and seat
 * 1 has been disconnected and reconnected (epoch 3). */
void prepare_session() {
    // An ASSERT leaves only this helper, so after a failure the calling test carries on with a
    // half-prepared session.
    ASSERT_EQ(talvex_realtime_start(1, 1, 1, 1, 4), 0);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(talvex_realtime_advance(), 0);
    ASSERT_EQ(talvex_realtime_schedule(0, 1, 3, 8, 1, 0, 0), 0);
    // Disconnecting and reconnecting each raise the seat's epoch by one, which takes seat 1 from 1
    // to 3.
    ASSERT_EQ(talvex_realtime_disconnect(1), 0);
    ASSERT_EQ(talvex_realtime_reconnect(1), 0);
}

/* A snapshot the prepared session accepts. */
SnapshotArgs acceptable_snapshot() {
    SnapshotArgs snap;
    // Epochs may stay equal but not fall, so seat 1 needs at least 3. Keeping epoch 1 for seat 0
    // means its applied sequence must reach 3, the highest one scheduled.
    snap.epoch = {1, 3, 1, 1, 1, 1, 1, 1};
    snap.applied = {3, 0, 0, 0, 0, 0, 0, 0};
    snap.buttons[0] = 1;
    return snap;
}

}  // namespace

TEST_F(RealtimeTest, SnapshotRefusals) {
    struct Row {
        const char *name;
        // Edits a copy of the acceptable snapshot. The defaults below are accepted values too, so
        // each row breaks one rule only.
        std::function<void(SnapshotArgs &)> change;
        int32_t revision = 1;
        int32_t tick = 5;
        int32_t count = 4;
    };
    // The last row goes back from tick 5 to 4. A rewind needs a higher epoch for every seat in the
    // session, and seat 3 keeps epoch 1, so the snapshot is refused although the other three seats
    // move on.
    const Row rows[] = {
        {"revision 0", [](SnapshotArgs &) {}, 0},
        {"negative tick", [](SnapshotArgs &) {}, 1, -1},
        {"count 0", [](SnapshotArgs &) {}, 1, 5, 0},
        {"count 9", [](SnapshotArgs &) {}, 1, 5, 9},
        {"count other than the seat count", [](SnapshotArgs &) {}, 1, 5, 3},
        {"buttons 65536", [](SnapshotArgs &s) { s.buttons[2] = 65536; }},
        {"x 128", [](SnapshotArgs &s) { s.x[2] = 128; }},
        {"y -129", [](SnapshotArgs &s) { s.y[2] = -129; }},
        {"negative applied sequence", [](SnapshotArgs &s) { s.applied[2] = -1; }},
        {"negative epoch", [](SnapshotArgs &s) { s.epoch[2] = -1; }},
        {"connected 2", [](SnapshotArgs &s) { s.connected[2] = 2; }},
        {"disconnected seat with buttons",
         [](SnapshotArgs &s) {
             // A disconnected seat must carry no buttons, no movement and no applied sequence.
             // This row and the next two each leave one of them set.
             s.connected[3] = 0;
             s.buttons[3] = 1;
         }},
        {"disconnected seat with x",
         [](SnapshotArgs &s) {
             s.connected[3] = 0;
             s.x[3] = -1;
         }},
        {"disconnected seat with an applied sequence",
         [](SnapshotArgs &s) {
             s.connected[3] = 0;
             s.applied[3] = 1;
         }},
        {"epoch goes back", [](SnapshotArgs &s) { s.epoch[1] = 2; }},
        {"same epoch, scheduled input not covered", [](SnapshotArgs &s) { s.applied[0] = 2; }},
        {"rewind keeping an epoch", [](SnapshotArgs &s) { s.epoch = {2, 4, 2, 1, 1, 1, 1, 1}; }, 1, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new session: start would return -3 while the last one exists, and the
        // previous row has already moved it to tick 8.
        talvex_realtime_stop();
        prepare_session();
        SnapshotArgs snap = acceptable_snapshot();
        row.change(snap);
        EXPECT_EQ(snap.apply(row.revision, row.tick, row.count), -1);
        /* Nothing changed: the pending input still applies at tick 8. */
        EXPECT_EQ(talvex_realtime_current_tick(), 5);
        EXPECT_EQ(talvex_realtime_current_epoch(1), 3);
        advance_to(8);
        EXPECT_EQ(control(0), (Control{1, 0, 0}));
    }
}

TEST_F(RealtimeTest, SnapshotNeedsNonNullArraysAndAFreshRevision) {
    prepare_session();
    const SnapshotArgs s = acceptable_snapshot();
    // One array serves for all five signed arguments, since these calls only vary which pointer is
    // null: the first, the last or one between.
    const int32_t *i = s.x.data();
    const uint32_t *b = s.buttons.data();
    EXPECT_EQ(talvex_realtime_apply_snapshot(1, 5, 4, nullptr, i, i, i, i, i), -1);
    EXPECT_EQ(talvex_realtime_apply_snapshot(1, 5, 4, b, i, i, i, i, nullptr), -1);
    EXPECT_EQ(talvex_realtime_apply_snapshot(1, 5, 4, b, i, nullptr, i, i, i), -1);

    ASSERT_EQ(s.apply(3, 5, 4), 0);
    // A revision must be higher than the last accepted one. After 3, both 3 and 2 are refused and
    // 4 passes, even though the contents are the same.
    EXPECT_EQ(s.apply(3, 5, 4), -1);
    EXPECT_EQ(s.apply(2, 5, 4), -1);
    EXPECT_EQ(s.apply(4, 5, 4), 0);
}

TEST_F(RealtimeTest, SnapshotReplacesTheSchedulerState) {
    prepare_session();
    ASSERT_EQ(talvex_realtime_schedule(2, 1, 1, 6, 0, 0, 0), 0);
    // Same seat, epoch, sequence and tick but other buttons: this is reported as a conflict with
    // -6, not taken as a harmless repeat.
    ASSERT_EQ(talvex_realtime_schedule(2, 1, 1, 6, 1, 0, 0), -6);

    /* Rewind to tick 2 with new epochs everywhere; seat 3 left the game. */
    SnapshotArgs snap;
    // Going back from tick 5 to 2 is allowed because all four seats get a higher epoch: 1 to 2, 3
    // to 4, 1 to 2 and 1 to 2.
    snap.epoch = {2, 4, 2, 2, 1, 1, 1, 1};
    snap.applied = {10, 0, 4, 0, 0, 0, 0, 0};
    snap.buttons = {7, 0, 0, 0, 0, 0, 0, 0};
    snap.x[0] = -5;
    snap.y[0] = 6;
    snap.connected[3] = 0;
    ASSERT_EQ(snap.apply(1, 2, 4), 0);

    EXPECT_EQ(talvex_realtime_current_tick(), 2);
    EXPECT_EQ(talvex_realtime_current_epoch(1), 4);
    EXPECT_EQ(control(0), (Control{7, -5, 6}));
    /* The pending input and the conflict are gone. */
    advance_to(8);
    // Tick 8 is when the old input would have set buttons to 1. With no new input, a seat keeps
    // its last control from tick to tick.
    EXPECT_EQ(control(0), (Control{7, -5, 6}));
    /* The snapshot's applied sequences bound what comes next. */
    EXPECT_EQ(talvex_realtime_schedule(0, 2, 10, 12, 0, 0, 0), -7);
    // Seat 0 was given applied sequence 10, so 10 counts as used and 11 is the first one accepted.
    // Seat 2 likewise starts at 5.
    EXPECT_EQ(talvex_realtime_schedule(0, 2, 11, 12, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(2, 2, 4, 12, 0, 0, 0), -7);
    EXPECT_EQ(talvex_realtime_schedule(2, 2, 5, 12, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(3, 2, 1, 12, 0, 0, 0), -4);
    // Until this call seat 3 is refused with -4. Reconnecting raises its epoch from 2 to 3, and
    // its sequences start again at 1.
    EXPECT_EQ(talvex_realtime_reconnect(3), 0);
    EXPECT_EQ(talvex_realtime_schedule(3, 3, 1, 12, 0, 0, 0), 0);
}

TEST_F(RealtimeTest, SnapshotClearsAResync) {
    start(1, 1);
    for (int32_t seq = 1; seq <= 128; ++seq) {
        ASSERT_EQ(talvex_realtime_schedule(0, 1, seq, 50, 0, 0, 0), 0);
        // Every sequence is sent twice with different buttons, so 128 inputs are pending for tick
        // 50 and each has met a conflict. The next new sequence then gets -5 and the session asks
        // for a resync.
        ASSERT_EQ(talvex_realtime_schedule(0, 1, seq, 50, 1, 0, 0), -6);
    }
    ASSERT_EQ(talvex_realtime_schedule(0, 1, 200, 50, 0, 0, 0), -5);
    ASSERT_EQ(talvex_realtime_resync_required(), 1);
    SnapshotArgs snap;
    /* Epoch 1 saw sequences up to 128 scheduled: the snapshot must cover
     * them or move on to a new epoch. */
    EXPECT_EQ(snap.apply(1, 0, 1), -1);
    snap.epoch[0] = 2;
    // Revision 1 is still usable because the refused snapshot did not use it up.
    ASSERT_EQ(snap.apply(1, 0, 1), 0);
    EXPECT_EQ(talvex_realtime_resync_required(), 0);
    // Sequence 1 was used in epoch 1 but is accepted again, since sequences are counted within an
    // epoch.
    EXPECT_EQ(talvex_realtime_schedule(0, 2, 1, 50, 0, 0, 0), 0);
}

TEST_F(RealtimeTest, TickStopsAtTheLargestSignedValue) {
    start(1, 2);
    SnapshotArgs snap;
    // A snapshot jumps straight to one tick below the limit, which advancing could not reach in
    // reasonable time. Moving forward lets the seats keep their epochs.
    ASSERT_EQ(snap.apply(1, INT_MAX - 1, 2), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, INT_MAX, 3, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_advance(), 0);
    EXPECT_EQ(talvex_realtime_current_tick(), INT_MAX);
    EXPECT_EQ(control(0), (Control{3, 0, 0}));
    // At the limit, advance returns -4 and leaves the tick alone, as adding one would overflow a
    // signed integer.
    EXPECT_EQ(talvex_realtime_advance(), -4);
    EXPECT_EQ(talvex_realtime_current_tick(), INT_MAX);
    // Sequence 2 is new, so the -8 is about the tick: INT_MAX has already been reached and no
    // later tick exists. A hash for that same tick is still accepted.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 2, INT_MAX, 0, 0, 0), -8);
    EXPECT_EQ(talvex_realtime_record_hash(INT_MAX, 1, 1), 0);
    /* A rematch starts over from tick 0. */
    EXPECT_EQ(talvex_realtime_rematch(), 0);
    EXPECT_EQ(talvex_realtime_current_tick(), 0);
    // Advancing works again, so the refusal at the limit does not outlast the rematch.
    EXPECT_EQ(talvex_realtime_advance(), 0);
}
