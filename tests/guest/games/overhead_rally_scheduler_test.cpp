// Overhead rally's input scheduler: a table of scripted cases (the window,
// repeats, quarantine, the recent ring, the order of one tick's entries, a
// full ring, epochs, the seat load by state keys), and a randomised stream
// played against the network library's realtime scheduler, which follows
// the same rules.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "realtime/realtime_session.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

using namespace party_games;

enum class Op {
    Submit,    // a = seat, b = epoch, c = sequence, d = tick, e = buttons; expect the result
    Fill,      // a = seat, b = epoch, c = first sequence, d = tick, e = how many; each must give 0
    Advance,   // a = how many ticks
    Leave,     // a = seat; expect the result
    Join,      // a = seat; expect the result
    EndEpoch,  // expect the result
    Current,   // a = seat; expect its current buttons
    Applied,   // a = seat; expect its highest applied sequence
    Pending,   // expect the number of pending entries
    Epoch,     // a = seat; expect its epoch
    RecentNext,      // expect the recent ring's next slot
    RecentSequence,  // a = slot; expect the sequence the recent ring holds there
};

struct Step {
    Op op;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    int32_t expect = 0;
};

Step submit(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick, int32_t buttons, int32_t expect) {
    return {Op::Submit, seat, epoch, sequence, tick, buttons, expect};
}
Step fill(int32_t seat, int32_t first_sequence, int32_t tick, int32_t count) {
    return {Op::Fill, seat, 1, first_sequence, tick, count, 0};
}
Step advance(int32_t ticks) {
    return {Op::Advance, ticks};
}
// A check of one seat (current buttons, highest applied sequence, epoch).
Step expect_of(Op op, int32_t seat, int32_t value) {
    return {op, seat, 0, 0, 0, 0, value};
}

struct Case {
    const char *name;
    std::vector<Step> steps;
};

int32_t pending_count(void) {
    int32_t n = 0;
    for (int32_t active : rally_scheduler_pending_active) n += active;
    return n;
}

void run_step(const Step &s, size_t index) {
    SCOPED_TRACE(testing::Message() << "step " << index);
    switch (s.op) {
        case Op::Submit: EXPECT_EQ(rally_scheduler_submit(s.a, s.b, s.c, s.d, s.e, 0, 0), s.expect); break;
        case Op::Fill:
            for (int32_t k = 0; k < s.e; ++k) ASSERT_EQ(rally_scheduler_submit(s.a, s.b, s.c + k, s.d, k % 7, 0, 0), 0) << k;
            break;
        case Op::Advance:
            for (int32_t k = 0; k < s.a; ++k) ASSERT_EQ(rally_scheduler_advance(), 0);
            break;
        case Op::Leave: EXPECT_EQ(rally_scheduler_seat_leave(s.a), s.expect); break;
        case Op::Join: EXPECT_EQ(rally_scheduler_seat_join(s.a), s.expect); break;
        case Op::EndEpoch: EXPECT_EQ(rally_scheduler_end_epoch(), s.expect); break;
        case Op::Current: EXPECT_EQ(rally_scheduler_current_buttons[s.a], s.expect); break;
        case Op::Applied: EXPECT_EQ(rally_scheduler_highest_applied_sequence[s.a], s.expect); break;
        case Op::Pending: EXPECT_EQ(pending_count(), s.expect); break;
        case Op::Epoch: EXPECT_EQ(rally_scheduler_seat_epoch(s.a), s.expect); break;
        case Op::RecentNext: EXPECT_EQ(rally_scheduler_recent_next, s.expect); break;
        case Op::RecentSequence: EXPECT_EQ(rally_scheduler_recent_sequence[s.a], s.expect); break;
    }
}

const Case kCases[] = {
    {"WindowFromDelayTo240",
     {advance(5), submit(0, 1, 1, 17, 1, 0), submit(0, 1, 2, 245, 1, 0), submit(0, 1, 3, 16, 1, 2),
      submit(0, 1, 4, 246, 1, 2), {Op::Pending, 0, 0, 0, 0, 0, 2}}},
    {"RefusedArguments",
     {submit(4, 1, 1, 20, 1, 2), submit(-1, 1, 1, 20, 1, 2), submit(0, 0, 1, 20, 1, 2), submit(0, 1, 0, 20, 1, 2),
      submit(0, 1, 1, 20, 65536, 2), submit(0, 1, 1, 20, -1, 2), submit(0, 2, 1, 20, 1, 2),
      {Op::Pending, 0, 0, 0, 0, 0, 0}}},
    {"ExactRepeatWhilePendingQueuesOnce",
     {submit(0, 1, 1, 20, 3, 0), submit(0, 1, 1, 20, 3, 0), {Op::Pending, 0, 0, 0, 0, 0, 1}}},
    {"ConflictingResubmissionIsQuarantinedForGood",
     {submit(0, 1, 1, 20, 3, 0), submit(0, 1, 1, 21, 3, 2), {Op::Pending, 0, 0, 0, 0, 0, 0},
      submit(0, 1, 1, 20, 3, 2), advance(20), expect_of(Op::Current, 0, 0), submit(0, 1, 1, 30, 3, 2)}},
    // An applied entry's tick has passed, so its repeat falls out of the
    // window whatever its values; the recent ring keeps the last 128 applied.
    {"AppliedEntriesGoToTheRecentRingAndAreNotTakenAgain",
     {submit(1, 1, 1, 12, 5, 0), advance(12), expect_of(Op::Current, 1, 5), submit(1, 1, 1, 12, 5, 2),
      submit(1, 1, 1, 24, 5, 2), fill(1, 2, 24, 64), advance(12), fill(1, 66, 36, 64), advance(12),
      expect_of(Op::Applied, 1, 129), {Op::RecentNext, 0, 0, 0, 0, 0, 1}, {Op::RecentSequence, 0, 0, 0, 0, 0, 129},
      {Op::RecentSequence, 1, 0, 0, 0, 0, 2}}},
    {"OneSeatsEntriesForOneTickApplyInSequenceOrder",
     {submit(3, 1, 9, 12, 9, 0), submit(3, 1, 7, 12, 7, 0), advance(12), expect_of(Op::Current, 3, 9),
      expect_of(Op::Applied, 3, 9), submit(3, 1, 8, 30, 1, 2)}},
    {"AFullRingRefusesUntilEntriesApply",
     {fill(2, 1, 13, 128), submit(0, 1, 1, 13, 1, 2), advance(13), {Op::Pending, 0, 0, 0, 0, 0, 0},
      expect_of(Op::Applied, 2, 128), submit(0, 1, 1, 25, 1, 0)}},
    {"ASeatsNewEpochDropsItsQueue",
     {submit(2, 1, 1, 20, 4, 0), {Op::Leave, 2, 0, 0, 0, 0, 0}, expect_of(Op::Epoch, 2, 2),
      submit(2, 2, 2, 20, 4, 2), {Op::Join, 2, 0, 0, 0, 0, 0}, expect_of(Op::Epoch, 2, 3),
      submit(2, 2, 2, 20, 4, 2), submit(2, 3, 1, 21, 6, 0), advance(20), expect_of(Op::Current, 2, 0), advance(1),
      expect_of(Op::Current, 2, 6), {Op::Leave, 4, 0, 0, 0, 0, 1}}},
    {"EndOfEpochClearsEverySeat",
     {submit(0, 1, 1, 12, 5, 0), advance(12), submit(1, 1, 1, 30, 1, 0), {Op::EndEpoch, 0, 0, 0, 0, 0, 0},
      expect_of(Op::Current, 0, 0), expect_of(Op::Epoch, 3, 2), {Op::Pending, 0, 0, 0, 0, 0, 0},
      submit(0, 1, 2, 30, 1, 2), submit(0, 2, 1, 30, 1, 0)}},
};

class RallySchedulerTest : public GuestCoreTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_scheduler_reset();
    }
};

TEST_P(RallySchedulerTest, PlaysTheCase) {
    ASSERT_EQ(rally_scheduler_start(60, 60, 10, 12, 4), 0);
    const std::vector<Step> &steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) ASSERT_NO_FATAL_FAILURE(run_step(steps[i], i));
}

INSTANTIATE_TEST_SUITE_P(Cases, RallySchedulerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

class RallySchedulerStart : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        rally_scheduler_reset();
    }
};

TEST_F(RallySchedulerStart, RefusesOutOfRangeSettingsAndAnythingBeforeAStart) {
    EXPECT_EQ(rally_scheduler_submit(0, 1, 1, 20, 1, 0, 0), 2);
    EXPECT_EQ(rally_scheduler_advance(), 1);
    EXPECT_EQ(rally_scheduler_end_epoch(), 1);
    EXPECT_EQ(rally_scheduler_seat_epoch(0), 0);
    for (auto [a, delay, seats] : {std::tuple{0, 12, 4}, {1001, 12, 4}, {60, 0, 4}, {60, 241, 4}, {60, 12, 0}, {60, 12, 9}}) {
        EXPECT_EQ(rally_scheduler_start(a, 60, 10, delay, seats), 1) << a << " " << delay << " " << seats;
        EXPECT_EQ(rally_scheduler_started, 0);
    }
    // The turn a seat asks for: at least 12 ahead, a multiple of 6.
    for (auto [tick, turn] : {std::pair{0, 12}, {1, 18}, {6, 18}, {7, 24}}) {
        rally_scheduler_tick = tick;
        EXPECT_EQ(rally_turn_rounded(), turn) << tick;
    }
}

TEST_F(RallySchedulerStart, AdvanceStopsAtTheLastTick) {
    ASSERT_EQ(rally_scheduler_start(60, 60, 10, 12, 2), 0);
    rally_scheduler_tick = 2147483646;
    EXPECT_EQ(rally_scheduler_advance(), 0);
    EXPECT_EQ(rally_scheduler_advance(), 1);
    EXPECT_EQ(rally_scheduler_tick, 2147483647);
    EXPECT_EQ(rally_scheduler_submit(0, 1, 1, 2147483647, 1, 0, 0), 2);  // the window ends before the tick
}

// The seat load reads the six exchange arrays through the key store.
TEST_F(RallySchedulerStart, SeatLoadReadsTheExchangeArraysByKey) {
    const uint32_t keys[6] = {talvex::fnv1a("rally_scheduler_buttons"),   talvex::fnv1a("rally_scheduler_axis_x"),
                              talvex::fnv1a("rally_scheduler_axis_y"),    talvex::fnv1a("rally_scheduler_sequences"),
                              talvex::fnv1a("rally_scheduler_epochs"),    talvex::fnv1a("rally_scheduler_active")};
    auto load = [&](int32_t session, int32_t tick, int32_t count) {
        return rally_scheduler_load_seats(session, tick, count, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    };
    ASSERT_EQ(rally_scheduler_start(60, 60, 10, 12, 3), 0);
    for (int32_t i = 0; i < 3; ++i) {
        rally_scheduler_buttons[i] = i + 1;
        rally_scheduler_axis_x[i] = -i;
        rally_scheduler_sequences[i] = 10 * i;
        rally_scheduler_epochs[i] = 4 + i;
        rally_scheduler_active[i] = i != 1;
    }
    rally_scheduler_buttons[1] = rally_scheduler_axis_x[1] = rally_scheduler_sequences[1] = 0;
    EXPECT_EQ(load(0, 0, 3), 1);
    EXPECT_EQ(load(1, -1, 3), 1);
    EXPECT_EQ(load(1, 0, 2), 1);
    ASSERT_EQ(load(1, 50, 3), 0);
    EXPECT_EQ(rally_scheduler_tick, 50);
    EXPECT_EQ(rally_scheduler_current_buttons[2], 3);
    EXPECT_EQ(rally_scheduler_current_axis_x[2], -2);
    EXPECT_EQ(rally_scheduler_seat_epoch(2), 6);
    EXPECT_EQ(rally_scheduler_seat_active[1], 0);
    EXPECT_EQ(rally_scheduler_submit(2, 6, 20, 62, 1, 0, 0), 2);  // not above the loaded sequence
    EXPECT_EQ(rally_scheduler_submit(2, 6, 21, 62, 1, 0, 0), 0);
    EXPECT_EQ(rally_scheduler_submit(1, 5, 1, 62, 1, 0, 0), 2);  // loaded inactive
    // An inactive seat with an input, or an epoch below 1, is refused part-way.
    rally_scheduler_buttons[1] = 2;
    EXPECT_EQ(load(1, 0, 3), 1);
    EXPECT_EQ(rally_scheduler_seat_epoch(0), 4);  // seat 0 stays loaded
    rally_scheduler_buttons[1] = 0;
    rally_scheduler_epochs[2] = 0;
    EXPECT_EQ(load(1, 0, 3), 1);
    // Read back through the same keys: element 0 of the three arrays.
    EXPECT_EQ(rally_scheduler_read_current(2, keys[0], keys[1], keys[2]), 0);
    EXPECT_EQ(rally_scheduler_buttons[0], 3);
    EXPECT_EQ(rally_scheduler_axis_x[0], -2);
    EXPECT_EQ(rally_scheduler_read_current(3, keys[0], keys[1], keys[2]), 1);
}

// A conflict-free random stream, played on both schedulers: every
// submission is taken (rally 0, library 0 or 1) or refused alike, and every
// tick each seat's input in effect is the same.
TEST_F(RallySchedulerStart, AgreesWithTheLibrarySchedulerOnARandomStream) {
    namespace rt = talvex::realtime;
    constexpr int32_t kSeats = 4, kLead = 12;
    std::mt19937 random(20261215);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };

    for (int32_t round = 0; round < 4; ++round) {
        ASSERT_EQ(rally_scheduler_start(60, 60, 10, kLead, kSeats), 0);
        auto library = rt::init_session(rt::SessionSettings{60, 60, 10, kLead, kSeats});
        // Every identity keeps the values it was first sent with; a repeat
        // resends them.
        using Identity = std::tuple<int32_t, int32_t, int32_t>;
        std::map<Identity, rt::RealtimeInput> sent;
        std::vector<Identity> order;
        int32_t accepted = 0, refused = 0, full = 0;
        for (int32_t tick = 0; tick < 600; ++tick) {
            // Bursts fill the ring now and then.
            bool burst = tick % 97 < 3;
            int32_t submissions = burst ? 80 : below(5);
            for (int32_t n = 0; n < submissions; ++n) {
                rt::RealtimeInput input;
                bool repeat = !order.empty() && below(4) == 0;
                if (repeat) {
                    input = sent[order[below(static_cast<int32_t>(order.size()))]];
                } else {
                    input.seat = static_cast<uint8_t>(below(kSeats));
                    input.epoch = library->epochs[input.seat] - (below(20) == 0 ? 1 : 0);
                    // Rising with time, out of order within a span.
                    input.sequence = static_cast<uint32_t>(1 + 3 * tick + below(burst ? 200 : 60));
                    // A burst aims far ahead, so that its entries stay pending.
                    int32_t ahead = burst ? 150 + below(100) : below(260) - 8;
                    input.tick = static_cast<uint64_t>(std::max<int64_t>(0, rally_scheduler_tick + ahead));
                    input.buttons = static_cast<uint16_t>(below(7));
                    input.x = static_cast<int8_t>(below(256) - 128);
                    input.y = static_cast<int8_t>(below(256) - 128);
                    Identity id{input.seat, static_cast<int32_t>(input.epoch), static_cast<int32_t>(input.sequence)};
                    if (sent.count(id) != 0) continue;  // conflict-free: an identity has one set of values
                    sent[id] = input;
                    order.push_back(id);
                }
                int32_t ours = rally_scheduler_submit(input.seat, static_cast<int32_t>(input.epoch),
                                                      static_cast<int32_t>(input.sequence), static_cast<int32_t>(input.tick),
                                                      input.buttons, input.x, input.y);
                rt::ScheduleOutcome outcome = rt::schedule_input(*library, input);
                full += outcome == rt::ScheduleOutcome::schedule_full ? 1 : 0;
                int32_t theirs = rt::outcome_result(outcome);
                ASSERT_EQ(ours == 0, theirs == 0 || theirs == 1)
                    << "tick " << tick << " seat " << int(input.seat) << " sequence " << input.sequence << " for tick "
                    << input.tick << ": rally " << ours << ", library " << theirs;
                (ours == 0 ? accepted : refused) += 1;
            }
            if (below(150) == 0) {
                int32_t seat = below(kSeats);
                bool join = library->connected[seat] == 0;
                ASSERT_EQ(rally_scheduler_set_seat_active(seat, join ? 1 : 0), 0);
                ASSERT_EQ(rt::change_seat_connection(*library, seat, join), rt::SeatChangeResult::done);
            }
            ASSERT_EQ(rally_scheduler_advance(), 0);
            ASSERT_TRUE(rt::advance_tick(*library));
            for (int32_t seat = 0; seat < kSeats; ++seat) {
                ASSERT_EQ(rally_scheduler_current_buttons[seat], library->controls[seat].buttons) << tick << " " << seat;
                ASSERT_EQ(rally_scheduler_current_axis_x[seat], library->controls[seat].x) << tick << " " << seat;
                ASSERT_EQ(rally_scheduler_current_axis_y[seat], library->controls[seat].y) << tick << " " << seat;
                ASSERT_EQ(rally_scheduler_seat_epoch(seat), static_cast<int32_t>(library->epochs[seat]));
            }
        }
        // The stream reached both sides of every test.
        EXPECT_GT(accepted, 500);
        EXPECT_GT(refused, 200);
        EXPECT_GT(full, 0);
    }
}

}  // namespace
}  // namespace guest_test
