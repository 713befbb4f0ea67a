/*
 * Scheduling and advancing through the C interface: the window of accepted
 * ticks, duplicates, the life of a conflict, due order and full tables.
 */
#include "realtime_fixture.h"

#include <array>
#include <thread>
#include <vector>

TEST_F(RealtimeTest, AcceptsTicksFromTheLeadUpTo240Ahead) {
    start(2, 4);
    advance_to(10);
    // The earliest accepted tick is 10 + 2 = 12. The far limit is 10 + 240 = 250, counted from the
    // current tick and not from the lead.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 11, 0, 0, 0), -8);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 2, 12, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 3, 250, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 4, 251, 0, 0, 0), -9);
}

TEST_F(RealtimeTest, DuplicateThenLateThenStale) {
    start(2, 4);
    advance_to(10);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 12, 3, 4, 5), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 12, 3, 4, 5), 1);
    advance_to(11);
    // The input waits for its own tick; scheduling alone does not touch the control word.
    EXPECT_EQ(control(1), (Control{}));
    advance_to(12);
    EXPECT_EQ(control(1), (Control{3, 4, 5}));
    // At tick 12 the window starts at 14, so the resent input is late before its sequence is
    // looked at. Moved to tick 20 it is inside the window, and the already applied sequence makes
    // it stale.
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 12, 3, 4, 5), -8);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 20, 3, 4, 5), -7);
    /* The control word holds until another input of the seat is applied. */
    advance_to(15);
    EXPECT_EQ(control(1), (Control{3, 4, 5}));
}

TEST_F(RealtimeTest, ConflictRemovesThePendingInputUntilTheSequenceIsApplied) {
    start(1, 2);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 1, 0, 0), 0);
    // Neither version wins. The pending input is removed, and the identity stays refused even for
    // an exact copy of the first version or for another tick.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 2, 0, 0), -6);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 1, 0, 0), -6);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 25, 1, 0, 0), -6);

    advance_to(20);
    EXPECT_EQ(control(0), (Control{})) << "the conflicting input was still applied";
    // Reaching the tick of the lost input does not end the conflict.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 30, 1, 0, 0), -6);

    /* Applying sequence 7 settles every conflict at or below it. */
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 7, 22, 7, 0, 0), 0);
    advance_to(22);
    EXPECT_EQ(control(0), (Control{7, 0, 0}));
    // Sequence 5 is now below the applied 7, so the answer changes from conflict to stale.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 30, 1, 0, 0), -7);
}

TEST_F(RealtimeTest, ConflictOnOneSeatLeavesOtherSeatsAlone) {
    start(1, 2);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 1, 0, 0), 0);
    // Epoch and sequence are the same as on seat 0; only the seat keeps the two identities apart.
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 5, 20, 9, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 20, 2, 0, 0), -6);
    advance_to(20);
    EXPECT_EQ(control(0), (Control{}));
    EXPECT_EQ(control(1), (Control{9, 0, 0}));
    /* Seat 1's applied sequence 5 does not settle seat 0's conflict. */
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 5, 30, 1, 0, 0), -6);
}

TEST_F(RealtimeTest, DueInputsApplyInSequenceOrderPerSeat) {
    start(1, 3);
    /* Slot order is the reverse of sequence order for seat 2. */
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 9, 5, 90, 9, -9), 0);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 8, 5, 80, 8, -8), 0);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 10, 5, 100, 10, -10), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 5, 11, 1, 1), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 5, 1, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 2, 6, 2, 0, 0), 0);
    advance_to(5);
    // Sequence 2 of this seat is due at tick 6 and must not show yet.
    EXPECT_EQ(control(0), (Control{1, 0, 0}));
    EXPECT_EQ(control(1), (Control{11, 1, 1}));
    // Sequences 8, 9 and 10 are applied in that order within the tick, so the word of 10 is the
    // one that stays.
    EXPECT_EQ(control(2), (Control{100, 10, -10}));
    advance_to(6);
    EXPECT_EQ(control(0), (Control{2, 0, 0}));

    /* An out-of-order input due alone still applies, after a higher one. */
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 12, 8, 120, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 11, 9, 110, 0, 0), 0);
    advance_to(8);
    EXPECT_EQ(control(2), (Control{120, 0, 0}));
    advance_to(9);
    // The later tick overwrites the word although its sequence is lower: sequence order counts
    // only among inputs due together.
    EXPECT_EQ(control(2), (Control{110, 0, 0}));
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 11, 20, 0, 0, 0), -7);
    // The highest applied sequence stays 12 after 11 was applied. If it fell back to 11, sequence
    // 12 would be accepted a second time.
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 12, 20, 0, 0, 0), -7);
    EXPECT_EQ(talvex_realtime_schedule(2, 1, 13, 20, 0, 0, 0), 0);
}

TEST_F(RealtimeTest, FullScheduleRefusesUntilASlotFrees) {
    start(1, 2);
    // The ticks cycle through 1, 2 and 3. The 42 multiples of three fall on tick 1, so the first
    // advance frees 42 of the 128 slots.
    for (int32_t seq = 1; seq <= 128; ++seq) ASSERT_EQ(talvex_realtime_schedule(0, 1, seq, 1 + seq % 3, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 5, 0, 0, 0), -10);
    // Sequence 3 is pending for tick 1, and recognising it needs no free slot.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 3, 1, 0, 0, 0), 1);
    advance_to(1);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 5, 0, 0, 0), 0);
}

TEST_F(RealtimeTest, FullConflictListDemandsAResync) {
    start(1, 2);
    for (int32_t seq = 1; seq <= 128; ++seq) {
        ASSERT_EQ(talvex_realtime_schedule(0, 1, seq, 50, 0, 0, 0), 0);
        ASSERT_EQ(talvex_realtime_schedule(0, 1, seq, 50, 1, 0, 0), -6);
    }
    // A full list alone does not ask for a resync. The next input that is not already listed does,
    // because a conflict on it could no longer be recorded.
    EXPECT_EQ(talvex_realtime_resync_required(), 0);
    EXPECT_EQ(talvex_realtime_schedule(1, 1, 1, 50, 0, 0, 0), -5);
    EXPECT_EQ(talvex_realtime_resync_required(), 1);

    /* Everything is refused now; seat changes and advances leave it so. */
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 3, 50, 0, 0, 0), -5);
    EXPECT_EQ(talvex_realtime_disconnect(1), 0);
    EXPECT_EQ(talvex_realtime_reconnect(1), 0);
    EXPECT_EQ(talvex_realtime_advance(), 0);
    EXPECT_EQ(talvex_realtime_resync_required(), 1);
    // Seat 1 is at epoch 3 after its two changes, so this input is stale as well; the resync is
    // still what gets reported.
    EXPECT_EQ(talvex_realtime_schedule(1, 2, 1, 50, 0, 0, 0), -5);

    // A session event clears the flag and puts every seat into a new epoch, so seat 0 goes on with
    // epoch 2 and sequence 1.
    EXPECT_EQ(talvex_realtime_focus_lost(), 0);
    EXPECT_EQ(talvex_realtime_resync_required(), 0);
    EXPECT_EQ(talvex_realtime_schedule(0, 2, 1, 50, 0, 0, 0), 0);
}

TEST_F(RealtimeTest, CallsFromManyThreadsAreSerialised) {
    start(1, 8);
    std::vector<std::thread> threads;
    // Each thread writes only the element of its own seat, and the array is read after the joins,
    // so it needs no lock.
    std::array<int, 8> refused{};
    for (int32_t seat = 0; seat < 8; ++seat) {
        threads.emplace_back([seat, &refused] {
            // Eight threads with 16 inputs each come to 128, exactly the number of slots. A lost
            // or doubled update would show in the refusals here or in the full check below.
            for (int32_t seq = 1; seq <= 16; ++seq) {
                if (talvex_realtime_schedule(seat, 1, seq, 200, seat, 0, 0) != 0) ++refused[seat];
                talvex_realtime_current_tick();
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(refused, (std::array<int, 8>{})) << "an input was refused although 128 slots were free";
    /* Exactly 128 inputs are pending: the schedule is full. */
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 17, 200, 0, 0, 0), -10);
    advance_to(200);
    // Each seat sent its own number as buttons, so an input that landed on another seat would be
    // visible.
    for (int32_t seat = 0; seat < 8; ++seat) EXPECT_EQ(control(seat), (Control{static_cast<uint32_t>(seat), 0, 0}));
    // Applying the 128 inputs freed their slots, and 17 is above the applied 16.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 17, 201, 0, 0, 0), 0);
}
