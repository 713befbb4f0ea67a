/*
 * State hashes attached to the journal record of the latest tick.
 */
#include "realtime_fixture.h"

#include "realtime/realtime_session.h"
#include "realtime/session_slot.h"

#include <variant>

// A hash is accepted only while the tick-advanced record of that same tick is the last entry in
// the journal. Anything journalled after the advance closes the tick for hashing, so a caller has
// to hand in the hash before it schedules or posts the next event.
TEST_F(RealtimeTest, HashAttachesOnlyToTheLatestAdvance) {
    start(1, 2);
    EXPECT_EQ(talvex_realtime_record_hash(0, 1, 0), -1) << "an empty journal";
    advance_to(7);
    EXPECT_EQ(talvex_realtime_record_hash(6, 1, 0), -1);
    EXPECT_EQ(talvex_realtime_record_hash(8, 1, 0), -1);
    EXPECT_EQ(talvex_realtime_record_hash(7, 1, 0), 0);
    EXPECT_EQ(talvex_realtime_record_hash(7, 1, 0), -1) << "a second hash for one tick";

    advance_to(8);
    // The accepted input adds its own record behind the advance to tick 8, so the refusal below
    // comes although 8 is still the current tick.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 20, 0, 0, 0), 0);
    EXPECT_EQ(talvex_realtime_record_hash(8, 1, 0), -1) << "a record after the advance";

    advance_to(9);
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 1, 20, 0, 0, 0), 1);
    // With input lead 1 at tick 9 the earliest accepted tick is 10, so tick 5 is late.
    EXPECT_EQ(talvex_realtime_schedule(0, 1, 2, 5, 0, 0, 0), -8);
    EXPECT_EQ(talvex_realtime_record_hash(9, 1, 0), 0) << "refused inputs are not journalled";

    advance_to(10);
    EXPECT_EQ(talvex_realtime_pause(), 0);
    EXPECT_EQ(talvex_realtime_record_hash(10, 1, 0), -1) << "an event after the advance";
}

TEST(RealtimeJournal, HashHoldsBothHalvesAndTheControlWords) {
    using namespace talvex::realtime;
    // The last two settings are the input lead, 1, and the seat count, 2.
    auto session = init_session(SessionSettings{1, 1, 1, 1, 2});
    RealtimeInput input;
    input.seat = 1;
    input.epoch = 1;
    input.sequence = 1;
    input.tick = 1;
    input.buttons = 0xBEEF;
    input.x = -3;
    ASSERT_EQ(schedule_input(*session, input), ScheduleOutcome::scheduled);
    ASSERT_TRUE(advance_tick(*session));
    ASSERT_TRUE(attach_tick_hash(*session, 1, 0x0123456789ABCDEFull));

    // One record is for the input and one for the advance. The hash is written into the existing
    // advance record and adds no third one.
    ASSERT_EQ(session->journal.size(), 2u);
    EXPECT_EQ(std::get<InputScheduledRecord>(session->journal.at(0)).input, input);
    const auto &advanced = std::get<TickAdvancedRecord>(session->journal.at(1));
    EXPECT_EQ(advanced.tick, 1u);
    EXPECT_EQ(advanced.controls[1], (ControlWord{0xBEEF, -3, 0}));
    EXPECT_EQ(advanced.state_hash, 0x0123456789ABCDEFull);
}

TEST_F(RealtimeTest, InterfaceHashIsHighTimesTwoTo32PlusLow) {
    start(1, 1);
    advance_to(1);
    // The low word comes first and the high word second, so swapped halves would show in the
    // result.
    ASSERT_EQ(talvex_realtime_record_hash(1, 0x89ABCDEFu, 0x01234567u), 0);

    talvex::realtime::LockedSessionSlot slot;
    ASSERT_NE(slot.session(), nullptr);
    const auto *last = slot.session()->journal.last();
    ASSERT_NE(last, nullptr);
    const auto &advanced = std::get<talvex::realtime::TickAdvancedRecord>(*last);
    EXPECT_EQ(advanced.state_hash, 0x0123456789ABCDEFull);
}

TEST_F(RealtimeTest, FullJournalDropsRecordsAndRefusesHashes) {
    start(1, 1);
    advance_to(65536); /* one tick-advanced record per tick fills the journal */
    EXPECT_EQ(talvex_realtime_record_hash(65536, 1, 2), 0);
    advance_to(65537);
    // The advance to 65537 found no room for its record, so the last entry still belongs to tick
    // 65536 and the ticks do not match.
    EXPECT_EQ(talvex_realtime_record_hash(65537, 1, 2), -1);
    EXPECT_EQ(talvex_realtime_current_tick(), 65537) << "the session goes on without its journal";
}
