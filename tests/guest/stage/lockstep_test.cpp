// The lockstep turn ring: begin and its refusals, the submission window,
// duplicates and conflicts, in-order commits, recycled slots, negative
// turns, and the canonical hashes against values computed elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/stage/lockstep.h"

namespace guest_test {
namespace {

using namespace shell;

// Every lockstep field, flattened, so a test can see that nothing changed.
std::vector<int32_t> ring_image() {
    std::vector<int32_t> image = {lockstep::session_epoch,    lockstep::active_seat_count,
                                  lockstep::input_delay,      lockstep::next_commit_turn,
                                  lockstep::committed_count,  lockstep::last_committed_turn,
                                  lockstep::last_committed_hash};
    image.insert(image.end(), std::begin(lockstep::turn_ids), std::end(lockstep::turn_ids));
    image.insert(image.end(), std::begin(lockstep::committed), std::end(lockstep::committed));
    image.insert(image.end(), std::begin(lockstep::canonical_hash), std::end(lockstep::canonical_hash));
    image.insert(image.end(), std::begin(lockstep::submitted), std::end(lockstep::submitted));
    image.insert(image.end(), std::begin(lockstep::inputs), std::end(lockstep::inputs));
    return image;
}

class Lockstep : public GuestCoreTest {
protected:
    // Submits the inputs of every seat for a turn, in seat order.
    void submit_turn(int32_t epoch, int32_t turn, const std::vector<int32_t> &inputs) {
        for (size_t seat = 0; seat < inputs.size(); ++seat) {
            ASSERT_EQ(lockstep_submit_input(epoch, turn, static_cast<int32_t>(seat), inputs[seat]), 0)
                << "turn " << turn << " seat " << seat;
        }
    }
    // Runs the ring up to next_commit_turn == turn with inputs of 0.
    void commit_up_to(int32_t epoch, int32_t seats, int32_t turn) {
        while (lockstep::next_commit_turn < turn) {
            submit_turn(epoch, lockstep::next_commit_turn, std::vector<int32_t>(static_cast<size_t>(seats), 0));
            ASSERT_EQ(lockstep_commit_next(), 0);
        }
    }
};

TEST_F(Lockstep, BeginRefusesBadArgumentsAndChangesNothing) {
    ASSERT_EQ(lockstep_begin(4, 3, 1), 0);
    ASSERT_EQ(lockstep_submit_input(4, 2, 1, 9), 0);
    const std::vector<int32_t> before = ring_image();
    struct Case {
        int32_t epoch, seats, delay;
    } const refused[] = {{4, 0, 2}, {4, 9, 2}, {4, 2, 8}, {4, 2, -1}, {0, 2, 2}, {-5, 2, 2}};
    for (const Case &c : refused) {
        EXPECT_EQ(lockstep_begin(c.epoch, c.seats, c.delay), 1) << c.epoch << " " << c.seats << " " << c.delay;
        EXPECT_EQ(ring_image(), before) << c.epoch << " " << c.seats << " " << c.delay;
    }
}

TEST_F(Lockstep, BeginEmptiesTheRing) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    commit_up_to(1, 2, 3);
    ASSERT_EQ(lockstep_submit_input(1, 4, 0, 7), 0);
    ASSERT_EQ(lockstep_begin(2, 8, 7), 0);
    EXPECT_EQ(lockstep::session_epoch, 2);
    EXPECT_EQ(lockstep::active_seat_count, 8);
    EXPECT_EQ(lockstep::input_delay, 7);
    EXPECT_EQ(lockstep_next_commit_turn(), 0);
    EXPECT_EQ(lockstep::committed_count, 0);
    EXPECT_EQ(lockstep_last_committed_turn(), -1);
    EXPECT_EQ(lockstep_last_committed_hash(), 0);
    for (int32_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(lockstep::turn_ids[slot], -1);
        EXPECT_EQ(lockstep::committed[slot], 0);
    }
    EXPECT_EQ(lockstep_input_of(4, 0), 0);
}

TEST_F(Lockstep, SubmissionWindowAndChecksInOrder) {
    ASSERT_EQ(lockstep_begin(5, 2, 2), 0);
    commit_up_to(5, 2, 10);
    ASSERT_EQ(lockstep_get_next_commit_turn(), 10);
    struct Case {
        int32_t epoch, turn, seat, result;
    } const cases[] = {
        {4, 12, 0, 2},   // wrong epoch before anything else
        {4, 99, 5, 2},
        {5, 12, 2, 3},   // seat beyond the active count
        {5, 12, -1, 3},
        {5, 9, 0, 4},    // too late
        {5, -3, 0, 4},
        {5, 18, 0, 5},   // too early
        {5, 17, 0, 0},   // the last turn of the window
        {5, 10, 1, 0},   // the next turn itself
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lockstep_submit_input(c.epoch, c.turn, c.seat, 3), c.result)
            << c.epoch << " " << c.turn << " " << c.seat;
    }
    EXPECT_EQ(lockstep::turn_ids[1], 17);
    EXPECT_EQ(lockstep_input_of(17, 0), 3);
    EXPECT_EQ(lockstep::turn_ids[2], 10);
}

TEST_F(Lockstep, DuplicateAndConflictKeepTheFirstInput) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    EXPECT_EQ(lockstep_submit_input(1, 3, 1, 9), 0);
    EXPECT_EQ(lockstep_submit_input(1, 3, 1, 9), 6);
    EXPECT_EQ(lockstep_submit_input(1, 3, 1, 4), 7);
    EXPECT_EQ(lockstep_input_of(3, 1), 9);
    EXPECT_EQ(lockstep_input_of(3, 0), 0);  // not submitted
}

TEST_F(Lockstep, ATurnCommitsOnlyWhenEverySeatSubmittedAndInOrder) {
    ASSERT_EQ(lockstep_begin(2, 3, 2), 0);
    submit_turn(2, 1, {1, 2, 3});                // turn 1 ready before turn 0
    ASSERT_EQ(lockstep_submit_input(2, 0, 0, 4), 0);
    ASSERT_EQ(lockstep_submit_input(2, 0, 2, 5), 0);
    EXPECT_EQ(lockstep_turn_complete(0), 0);
    EXPECT_EQ(lockstep_turn_complete(1), 1);
    EXPECT_EQ(lockstep_commit_next(), 8);        // turn 0 misses seat 1
    EXPECT_EQ(lockstep_last_committed_turn(), -1);
    EXPECT_EQ(lockstep::committed_count, 0);

    ASSERT_EQ(lockstep_submit_input(2, 0, 1, 6), 0);
    EXPECT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(lockstep_last_committed_turn(), 0);
    EXPECT_EQ(lockstep_last_committed_hash(), lockstep::canonical_hash[0]);
    EXPECT_EQ(lockstep::committed[0], 1);
    EXPECT_EQ(lockstep_turn_complete(0), 0);     // committed turns are no longer complete
    EXPECT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(lockstep_last_committed_turn(), 1);
    EXPECT_EQ(lockstep::committed_count, 2);
    EXPECT_EQ(lockstep_next_commit_turn(), 2);
    EXPECT_EQ(lockstep_commit_next(), 8);
    // A committed turn's inputs and hash stay readable until its slot is reused.
    EXPECT_EQ(lockstep_input_of(1, 2), 3);
    EXPECT_EQ(lockstep_turn_hash(1), lockstep_last_committed_hash());
}

// An absent seat is given the empty input only once every present seat has
// sent the turn, never over an input it sent itself, and the turn's hash is
// the one of an ordinary turn with input 0 from that seat.
TEST_F(Lockstep, AbsentSeatsStandInWithTheEmptyInputOnceTheOthersSent) {
    ASSERT_EQ(lockstep_begin(3, 3, 2), 0);
    constexpr int32_t kSeat2Away = 0b100;
    EXPECT_EQ(lockstep_stand_in_for(0, kSeat2Away), 0);  // the turn has no slot yet
    ASSERT_EQ(lockstep_submit_input(3, 0, 0, 5), 0);
    EXPECT_EQ(lockstep_stand_in_for(0, kSeat2Away), 0);  // seat 1 has yet to send
    ASSERT_EQ(lockstep_submit_input(3, 0, 1, 2), 0);
    EXPECT_EQ(lockstep_stand_in_for(0, kSeat2Away), 1);
    EXPECT_EQ(lockstep_stand_in_for(0, kSeat2Away), 0);  // given once
    EXPECT_EQ(lockstep_submit_input(3, 0, 2, 0), 6);     // an ordinary input of 0
    const int32_t stood_in_hash = lockstep_turn_hash(0);
    ASSERT_EQ(lockstep_commit_next(), 0);

    ASSERT_EQ(lockstep_begin(3, 3, 2), 0);
    submit_turn(3, 0, {5, 2, 0});
    EXPECT_EQ(lockstep_turn_hash(0), stood_in_hash);

    // A seat that sent before it left keeps its input; seats beyond the
    // active count and committed turns are left alone.
    submit_turn(3, 1, {1, 1});
    ASSERT_EQ(lockstep_submit_input(3, 2, 2, 9), 0);
    ASSERT_EQ(lockstep_submit_input(3, 2, 0, 1), 0);
    ASSERT_EQ(lockstep_submit_input(3, 2, 1, 1), 0);
    EXPECT_EQ(lockstep_stand_in_for(1, kSeat2Away | 0b1000), 1);
    EXPECT_EQ(lockstep_input_of(1, 3), 0);
    EXPECT_EQ(lockstep_stand_in_for(2, kSeat2Away), 0);
    EXPECT_EQ(lockstep_input_of(2, 2), 9);
    ASSERT_EQ(lockstep_commit_next(), 0);
    ASSERT_EQ(lockstep_commit_next(), 0);
    ASSERT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(lockstep_stand_in_for(1, kSeat2Away), 0);
}

TEST_F(Lockstep, InactiveSeatsAddOnlyAFactorToTheHash) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    EXPECT_EQ(lockstep_submit_input(1, 0, 2, 5), 3);
    EXPECT_EQ(lockstep_submit_input(1, 0, 7, 5), 3);
    submit_turn(1, 0, {0, 0});
    EXPECT_EQ(lockstep_input_of(0, 2), 0);
    // Golden: epoch 1, two seats, delay 2, inputs 0; seats 2..7 only multiply.
    EXPECT_EQ(static_cast<uint32_t>(lockstep_turn_hash(0)), 0x0fc0f5dau);
}

TEST_F(Lockstep, GoldenHashes) {
    // A two-seat ring at epoch 1 committing turns 0 and 1 with input 0, as
    // the maze's start does.
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    submit_turn(1, 0, {0, 0});
    submit_turn(1, 1, {0, 0});
    ASSERT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(static_cast<uint32_t>(lockstep_last_committed_hash()), 0x0fc0f5dau);
    ASSERT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(static_cast<uint32_t>(lockstep_last_committed_hash()), 0x84b1ee61u);
    EXPECT_EQ(static_cast<uint32_t>(lockstep::canonical_hash[0]), 0x0fc0f5dau);

    ASSERT_EQ(lockstep_begin(3, 3, 2), 0);
    commit_up_to(3, 3, 10);
    submit_turn(3, 10, {5, 0, 15});
    EXPECT_EQ(static_cast<uint32_t>(lockstep_turn_hash(10)), 0xccabe5a2u);
    ASSERT_EQ(lockstep_commit_next(), 0);
    EXPECT_EQ(static_cast<uint32_t>(lockstep_last_committed_hash()), 0xccabe5a2u);
}

TEST_F(Lockstep, ARecycledSlotForgetsItsOldTurn) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    submit_turn(1, 0, {0, 0});
    submit_turn(1, 1, {11, 12});
    ASSERT_EQ(lockstep_commit_next(), 0);
    ASSERT_EQ(lockstep_commit_next(), 0);
    ASSERT_EQ(lockstep_input_of(1, 0), 11);
    // Turn 9 is in the window now and takes slot 1 from turn 1.
    ASSERT_EQ(lockstep_submit_input(1, 9, 1, 4), 0);
    EXPECT_EQ(lockstep::turn_ids[1], 9);
    EXPECT_EQ(lockstep::committed[1], 0);
    EXPECT_EQ(lockstep::canonical_hash[1], 0);
    EXPECT_EQ(lockstep_input_of(1, 0), 0);
    EXPECT_EQ(lockstep_input_of(1, 1), 0);
    EXPECT_EQ(lockstep_turn_hash(1), 0);
    EXPECT_EQ(lockstep_input_of(9, 1), 4);
    EXPECT_EQ(lockstep_input_of(9, 0), 0);  // seat 0's old input did not carry over
}

// Slot 7 holds the empty marker -1 after begin: turn -1 must not match it.
TEST_F(Lockstep, NegativeTurnsHaveNoSlot) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    ASSERT_EQ(lockstep::turn_ids[7], -1);
    EXPECT_EQ(lockstep_turn_hash(-1), 0);
    EXPECT_EQ(lockstep_turn_hash(-8), 0);
    EXPECT_EQ(lockstep_turn_complete(-1), 0);
    EXPECT_EQ(lockstep_input_of(-1, 0), 0);
    EXPECT_EQ(lockstep_claim_slot(-1), -1);

    // A restored image whose next turn is negative still keeps them out.
    const std::vector<int32_t> before = ring_image();
    lockstep::next_commit_turn = -1;
    EXPECT_EQ(lockstep_submit_input(1, -1, 0, 3), 4);
    EXPECT_EQ(lockstep_turn_complete(-1), 0);
    EXPECT_EQ(lockstep_commit_next(), 8);
    lockstep::next_commit_turn = 0;
    EXPECT_EQ(ring_image(), before);
}

// A restored image may carry any seat count: seats stay within the ring's
// eight and an impossible count never completes a turn.
TEST_F(Lockstep, RestoredSeatCountOutOfRange) {
    ASSERT_EQ(lockstep_begin(1, 2, 2), 0);
    lockstep::active_seat_count = 12;
    EXPECT_EQ(lockstep_submit_input(1, 0, 9, 1), 3);
    for (int32_t seat = 0; seat < 8; ++seat) ASSERT_EQ(lockstep_submit_input(1, 0, seat, 1), 0);
    EXPECT_EQ(lockstep_turn_complete(0), 0);
    EXPECT_EQ(lockstep_commit_next(), 8);
}

}  // namespace
}  // namespace guest_test
