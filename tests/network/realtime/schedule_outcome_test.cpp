/*
 * Which outcome each scheduling rule gives, and which rule wins when
 * several apply, on a session owned by the test.
 */
#include "realtime/realtime_session.h"
#include "realtime/schedule_outcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace talvex::realtime;

namespace {

// Leaves x and y at their defaults; where a case needs two inputs that differ in content, the
// buttons are enough.
RealtimeInput input(int seat, uint32_t epoch, uint32_t sequence, uint64_t tick, uint16_t buttons = 0) {
    RealtimeInput in;
    in.seat = static_cast<uint8_t>(seat);
    in.epoch = epoch;
    in.sequence = sequence;
    in.tick = tick;
    in.buttons = buttons;
    return in;
}

/* Input lead 2, four seats, at tick 10. */
std::unique_ptr<Session> session_at_tick_10() {
    // The last two settings are the lead and the seat count. At tick 10 they allow input ticks 12
    // to 250 and seats 0 to 3.
    auto session = init_session(SessionSettings{1, 1, 1, 2, 4});
    while (session->tick < 10) advance_tick(*session);
    return session;
}

// Leaves the identity of the original on the conflict list and nothing pending for it. The
// original must be acceptable to the session at the time of the call.
void make_conflict(Session &session, const RealtimeInput &original) {
    ASSERT_EQ(schedule_input(session, original), ScheduleOutcome::scheduled);
    RealtimeInput other = original;
    // Flipping one bit makes the contents differ whatever buttons the original had.
    other.buttons ^= 1;
    ASSERT_EQ(schedule_input(session, other), ScheduleOutcome::conflict);
}

// One row: prepare brings a fresh session at tick 10 into the wanted state, then the input is
// scheduled once and its outcome compared.
struct OutcomeCase {
    std::string name;
    std::function<void(Session &)> prepare;
    RealtimeInput input;
    ScheduleOutcome expected;
};

}  // namespace

TEST(ScheduleOutcome, EachRuleAndItsPrecedence) {
    const auto none = [](Session &) {};
    const auto need_resync = [](Session &s) { s.resync_required = true; };
    // The seat change also starts a new epoch, so an input with epoch 1 is both stale and for a
    // disconnected seat.
    const auto disconnect_1 = [](Session &s) { change_seat_connection(s, 1, false); };
    const auto pending_5 = [](Session &s) {
        ASSERT_EQ(schedule_input(s, input(0, 1, 5, 20)), ScheduleOutcome::scheduled);
    };
    const auto conflict_5 = [](Session &s) { make_conflict(s, input(0, 1, 5, 20)); };
    // Tick 12 is two advances away, so after both of them sequence 5 has been applied and is no
    // longer pending.
    const auto applied_5 = [](Session &s) {
        ASSERT_EQ(schedule_input(s, input(0, 1, 5, 12)), ScheduleOutcome::scheduled);
        advance_tick(s);
        advance_tick(s);
    };
    // Uses seat 1 only, so an input of seat 0 is a new identity that fails for lack of a slot and
    // for no other reason.
    const auto fill_slots = [](Session &s) {
        for (uint32_t seq = 1; seq <= 128; ++seq)
            ASSERT_EQ(schedule_input(s, input(1, 1, seq, 20)), ScheduleOutcome::scheduled);
    };
    // Each conflict frees its slot again, so the schedule ends empty while the conflict list holds
    // 128 entries.
    const auto fill_conflicts = [](Session &s) {
        for (uint32_t seq = 1; seq <= 128; ++seq) make_conflict(s, input(1, 1, seq, 20));
    };

    // Most rows named "before" or "while" break two rules at once and pin which one is reported.
    // Epoch 2 with tick 0 is stale and not late, while a pending input sent again for tick 11 is
    // late and not a duplicate. Known identities are recognised before room is looked for, so
    // duplicates and listed conflicts keep their own outcome when a table is full.
    const std::vector<OutcomeCase> cases = {
        {"scheduled at the lead", none, input(0, 1, 1, 12), ScheduleOutcome::scheduled},
        {"scheduled at the horizon", none, input(0, 1, 1, 250), ScheduleOutcome::scheduled},
        {"seat 8", none, input(8, 1, 1, 12), ScheduleOutcome::invalid},
        {"seat beyond seat count", none, input(4, 1, 1, 12), ScheduleOutcome::invalid},
        {"epoch 0", none, input(0, 0, 1, 12), ScheduleOutcome::invalid},
        {"sequence 0", none, input(0, 1, 0, 12), ScheduleOutcome::invalid},
        {"invalid before resync", need_resync, input(4, 1, 1, 12), ScheduleOutcome::invalid},
        {"resync needed", need_resync, input(0, 1, 1, 12), ScheduleOutcome::resync_needed},
        {"disconnected before stale", disconnect_1, input(1, 1, 1, 12), ScheduleOutcome::seat_disconnected},
        {"wrong epoch", none, input(0, 2, 1, 12), ScheduleOutcome::stale},
        {"wrong epoch before late", none, input(0, 2, 1, 0), ScheduleOutcome::stale},
        {"late", none, input(0, 1, 1, 11), ScheduleOutcome::late},
        {"too far ahead", none, input(0, 1, 1, 251), ScheduleOutcome::too_far_ahead},
        {"duplicate", pending_5, input(0, 1, 5, 20), ScheduleOutcome::duplicate},
        {"late before duplicate", pending_5, input(0, 1, 5, 11), ScheduleOutcome::late},
        {"listed conflict", conflict_5, input(0, 1, 5, 20), ScheduleOutcome::conflict},
        {"listed conflict, other tick", conflict_5, input(0, 1, 5, 30, 7), ScheduleOutcome::conflict},
        {"sequence already applied", applied_5, input(0, 1, 5, 30), ScheduleOutcome::stale},
        {"sequence below applied", applied_5, input(0, 1, 4, 30), ScheduleOutcome::stale},
        {"schedule full", fill_slots, input(0, 1, 1, 20), ScheduleOutcome::schedule_full},
        {"duplicate while full", fill_slots, input(1, 1, 128, 20), ScheduleOutcome::duplicate},
        {"conflict list full", fill_conflicts, input(0, 1, 1, 20), ScheduleOutcome::resync_needed},
        {"listed conflict while list full", fill_conflicts, input(1, 1, 3, 20), ScheduleOutcome::conflict},
    };
    for (const OutcomeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change the session, so each one gets its own.
        auto session = session_at_tick_10();
        c.prepare(*session);
        EXPECT_EQ(schedule_input(*session, c.input), c.expected);
    }
}

TEST(ScheduleOutcome, OutOfOrderSequenceIsScheduledButMarked) {
    auto session = session_at_tick_10();
    EXPECT_EQ(schedule_input(*session, input(0, 1, 5, 20)), ScheduleOutcome::scheduled);
    // Sequence 3 is below the highest scheduled one, 5. It still gets a slot; only the outcome
    // differs.
    EXPECT_EQ(schedule_input(*session, input(0, 1, 3, 20)), ScheduleOutcome::scheduled_out_of_order);
    // The same identity with another tick and other buttons is a conflict, which takes the pending
    // sequence 5 out of the schedule.
    EXPECT_EQ(schedule_input(*session, input(0, 1, 5, 21, 1)), ScheduleOutcome::conflict);
    /* The highest scheduled sequence stays 5 although 5 was removed. */
    EXPECT_EQ(schedule_input(*session, input(0, 1, 4, 20)), ScheduleOutcome::scheduled_out_of_order);
    EXPECT_EQ(schedule_input(*session, input(0, 1, 6, 20)), ScheduleOutcome::scheduled);
    // Sequences 3, 4 and 6 remain.
    EXPECT_EQ(session->pending_count, 3);
}

TEST(ScheduleOutcome, RanksOrderPayloadResultsAndResultsMatchTheInterface) {
    struct Row {
        ScheduleOutcome outcome;
        int rank;
        int32_t result;
    };
    // Rank and result are separate scales: late has rank 40 and result -8, too far ahead has rank
    // 30 and result -9. Comparing results as numbers would therefore pick the wrong outcome for a
    // batch. Both scheduled outcomes give 0, so a caller cannot see the out-of-order mark.
    const Row rows[] = {
        {ScheduleOutcome::scheduled, 0, 0},
        {ScheduleOutcome::scheduled_out_of_order, 10, 0},
        {ScheduleOutcome::duplicate, 20, 1},
        {ScheduleOutcome::too_far_ahead, 30, -9},
        {ScheduleOutcome::late, 40, -8},
        {ScheduleOutcome::stale, 50, -7},
        {ScheduleOutcome::seat_disconnected, 60, -4},
        {ScheduleOutcome::invalid, 70, -1},
        {ScheduleOutcome::schedule_full, 80, -10},
        {ScheduleOutcome::conflict, 90, -6},
        {ScheduleOutcome::resync_needed, 100, -5},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(outcome_rank(row.outcome), row.rank);
        EXPECT_EQ(outcome_result(row.outcome), row.result);
    }
    for (const Row &a : rows) {
        for (const Row &b : rows) {
            // The ranks are all different, so a tie occurs only when an outcome meets itself.
            // Running through both orders of each pair shows that the arguments can be swapped.
            const ScheduleOutcome expected = a.rank >= b.rank ? a.outcome : b.outcome;
            EXPECT_EQ(worse_outcome(a.outcome, b.outcome), expected);
        }
    }
}
