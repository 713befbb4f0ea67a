// Replay runs over the fake guest: every tick to completion with the receipt
// after each call, the host frame each tick gets, the order ticks must come
// in, and the span a divergence names.
#include <cstring>
#include <map>
#include <string>

#include "replay_fake_fixture.h"

namespace replay_test {
namespace {

using ReplayRun = FakeReplayTest;

uint32_t bits_of(float value) {
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(ReplayRun, EveryTickToCompletionWithTheReceiptOfEachCall) {
    ASSERT_EQ(load(recorded(fake_plan(600))), 0) << diagnostic();
    expect_receipt(0, 0, 0, 0, 0, "");

    memset(&fake.state, 0x11, sizeof fake.state);  // whatever the main entry left
    ASSERT_EQ(start(), 0) << diagnostic();
    expect_receipt(0, 0, 0, 1, 0, "");
    EXPECT_TRUE(session_.started);
    EXPECT_EQ(fake.state.counter, 7);
    EXPECT_EQ(fake.state.flag, 0);
    EXPECT_EQ(fake.state.scale_bits, 0x80000000u);
    EXPECT_EQ(fake.state.assigned[0], 0);
    EXPECT_EQ(fake.state.assigned[1], 1);
    EXPECT_EQ(fake.state.score[2], 0);
    EXPECT_EQ(fake.state.values[3], -1);

    for (uint64_t tick = 1; tick <= 600; tick++) {
        ASSERT_EQ(input(tick), 0) << tick << ": " << diagnostic();
        expect_receipt(0, tick, 0, 0, 0, "");
        fake_tick();
        int32_t verified = replay_verify_tick(&session_, tick);
        if (tick == 600) {
            ASSERT_EQ(verified, 1) << diagnostic();
            expect_receipt(1, 600, 0, 1, 1, "replay_complete");
        } else {
            ASSERT_EQ(verified, 0) << tick << ": " << diagnostic();
            expect_receipt(0, tick, 0, tick % 256 == 0 ? 1 : 0, 0, "");
        }
    }
    EXPECT_EQ(session_.verified_tick, 600u);
    EXPECT_TRUE(session_.completed);
    EXPECT_EQ(session_.checkpoint_index, 2u);

    // A completed run cannot be continued.
    EXPECT_EQ(input(601), -10);
    expect_receipt(-10, 600, 0, 0, 0, "tick_sequence", "replay expected tick 601, found 601");
}

// Initial bits of a quiet and a signalling NaN, the second lane changed to a
// negative signalling NaN at tick 3; every host word dirtied before each
// input.
TEST_F(ReplayRun, LanesReachTheHostFrameBitForBitAndEveryOtherWordIsZero) {
    DocumentPlan plan = fake_plan(5);
    plan.initial_input.f32 = {0x7fc00000u, 0x7f800001u};
    plan.script = [](uint64_t tick, LaneValues &lanes) {
        lanes.i32[0] = static_cast<int32_t>(tick);
        if (tick == 3) lanes.f32[1] = 0xff800001u;
    };
    ASSERT_EQ(load(recorded(plan)), 0) << diagnostic();
    ASSERT_EQ(start(), 0) << diagnostic();
    for (uint64_t tick = 1; tick <= 5; tick++) {
        memset(fake.host_i32, 0x5a, sizeof fake.host_i32);
        memset(fake.host_f32, 0xff, sizeof fake.host_f32);
        ASSERT_EQ(input(tick), 0);
        for (int word = 0; word < 768; word++) {
            int32_t want = word == 0 ? static_cast<int32_t>(tick) : 0;
            ASSERT_EQ(fake.host_i32[word], want) << "host_i32[" << word << "] at tick " << tick;
        }
        for (int word = 0; word < 64; word++) {
            uint32_t want = word == 1 ? 0x7fc00000u : word == 63 ? (tick >= 3 ? 0xff800001u : 0x7f800001u) : 0u;
            ASSERT_EQ(bits_of(fake.host_f32[word]), want) << "host_f32[" << word << "] at tick " << tick;
        }
        fake_tick();
        ASSERT_GE(replay_verify_tick(&session_, tick), 0) << diagnostic();
    }
    EXPECT_EQ(receipt().status, 1) << diagnostic();
}

// Ten ticks in two hand-written segments: {gap 0, run 3, slot 2 = 1} covers
// ticks 1-3 and {gap 4, run 3, slot 2 = 0} ticks 4-10, so the lane is 1 in
// ticks 1 to 7 and 0 in ticks 8 to 10.
TEST_F(ReplayRun, TheTenTickExampleOfGapsAndRuns) {
    DocumentPlan plan = fake_plan(10);
    plan.initial_input = {{0, 0, 0}, {0, 0}};
    plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[2] = tick <= 7 ? 1 : 0; };
    Json document = parse(recorded(plan));
    cJSON_ReplaceItemInObjectCaseSensitive(
        document.get(), "segments",
        cJSON_Parse(R"([{"tick_gap":0,"run_ticks":3,"i32_changes":[{"slot":2,"value":1}],"f32_changes":[]},)"
                    R"({"tick_gap":4,"run_ticks":3,"i32_changes":[{"slot":2,"value":0}],"f32_changes":[]}])"));
    ASSERT_EQ(load(print_json(document.get())), 0) << diagnostic();
    ASSERT_EQ(start(), 0) << diagnostic();
    const uint64_t segment_at[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    for (uint64_t tick = 1; tick <= 10; tick++) {
        ASSERT_EQ(input(tick), 0) << diagnostic();
        EXPECT_EQ(fake.host_i32[767], tick <= 7 ? 1 : 0) << tick;
        EXPECT_EQ(session_.segment_index, segment_at[tick]) << tick;
        fake_tick();
        ASSERT_GE(replay_verify_tick(&session_, tick), 0) << diagnostic();
    }
    EXPECT_EQ(receipt().status, 1) << diagnostic();
}

TEST_F(ReplayRun, TicksComeInOrderEachFedBeforeItIsVerified) {
    ASSERT_EQ(load(recorded(fake_plan(600))), 0);

    // Before the start: input is refused on the record, verification not.
    EXPECT_EQ(input(1), -1);
    expect_receipt(-1, 0, 0, 0, 0, "input_dimensions", "replay HostFrame dimensions are not initialized");
    memset(&session_.receipt, 0, sizeof session_.receipt);
    EXPECT_EQ(replay_verify_tick(&session_, 1), -1);
    expect_receipt(0, 0, 0, 0, 0, "");

    ASSERT_EQ(start(), 0);
    EXPECT_EQ(replay_verify_tick(&session_, 1), -10);
    expect_receipt(-10, 0, 0, 0, 0, "tick_sequence", "replay verification expected tick 0, found 1");
    EXPECT_EQ(input(0), -10);
    EXPECT_EQ(diagnostic(), "replay expected tick 1, found 0");
    EXPECT_EQ(input(2), -10);
    EXPECT_EQ(replay_input_for_tick(&session_, 1, fake.host_i32, 767, fake.host_f32, 64), -1);
    EXPECT_EQ(code(), "input_dimensions");
    EXPECT_EQ(replay_input_for_tick(&session_, 1, fake.host_i32, 768, fake.host_f32, 65), -1);

    // Missing arrays are refused without a record, and nothing is written.
    memset(&session_.receipt, 0, sizeof session_.receipt);
    fake.host_i32[0] = 99;
    EXPECT_EQ(replay_input_for_tick(&session_, 1, fake.host_i32, 768, nullptr, 64), -1);
    EXPECT_EQ(replay_input_for_tick(&session_, 1, nullptr, 768, fake.host_f32, 64), -1);
    EXPECT_EQ(replay_input_for_tick(nullptr, 1, fake.host_i32, 768, fake.host_f32, 64), -1);
    expect_receipt(0, 0, 0, 0, 0, "");
    EXPECT_EQ(fake.host_i32[0], 99);

    ASSERT_EQ(input(1), 0);
    EXPECT_EQ(input(1), -10);
    expect_receipt(-10, 1, 0, 0, 0, "tick_sequence", "replay expected tick 2, found 1");
    EXPECT_EQ(fake.host_i32[0], 2);  // the failed call wrote nothing: still tick 1's clock
    fake_tick();
    EXPECT_EQ(replay_verify_tick(&session_, 0), -10);
    EXPECT_EQ(replay_verify_tick(&session_, 2), -10);
    EXPECT_EQ(diagnostic(), "replay verification expected tick 1, found 2");
    EXPECT_EQ(replay_verify_tick(&session_, 1), 0);

    for (uint64_t tick = 2; tick <= 255; tick++) ASSERT_EQ(run_tick(tick), 0) << diagnostic();
    ASSERT_EQ(run_tick(256), 0) << diagnostic();
    expect_receipt(0, 256, 0, 1, 0, "");
    // Again at the checkpoint: the cursor has moved on, so nothing is compared.
    EXPECT_EQ(replay_verify_tick(&session_, 256), 0);
    expect_receipt(0, 256, 0, 0, 0, "");
    EXPECT_EQ(session_.checkpoint_index, 1u);

    for (uint64_t tick = 257; tick < 600; tick++) ASSERT_EQ(run_tick(tick), 0) << diagnostic();
    ASSERT_EQ(run_tick(600), 1) << diagnostic();
    // Again at the last tick: hashed again, complete again.
    EXPECT_EQ(replay_verify_tick(&session_, 600), 1);
    expect_receipt(1, 600, 0, 1, 1, "replay_complete");
}

// A 1,000-tick run whose recorded hash is wrong at one tick: the span starts
// after the last tick that matched.
TEST_F(ReplayRun, ADivergenceNamesTheTicksSinceTheLastMatch) {
    const std::string wrong(64, '0');
    struct Case {
        uint64_t bad_tick;
        uint64_t interval_start;
    };
    for (Case c : {Case{256, 1}, Case{768, 513}, Case{1000, 769}}) {
        DocumentPlan plan = fake_plan(1000);
        fake_reset();
        HashSource hashes = record_hashes(plan, fake_guest());
        std::string actual = hashes(c.bad_tick);
        plan.hash_source = [&](uint64_t tick) { return tick == c.bad_tick ? wrong : hashes(tick); };
        cJSON *document = build_document(plan);
        std::string text = print_json(document);
        cJSON_Delete(document);
        fake_reset();
        ASSERT_EQ(load(text), 0) << diagnostic();
        ASSERT_EQ(start(), 0) << diagnostic();

        uint64_t last = 0;
        EXPECT_EQ(run_until_stop(&last), -9);
        EXPECT_EQ(last, c.bad_tick);
        const std::string span = std::to_string(c.interval_start) + "..=" + std::to_string(c.bad_tick);
        expect_receipt(-9, c.bad_tick, c.interval_start, 0, 0, "replay_diverged",
                       "replay diverged within ticks " + span + "; detected at checkpoint " +
                           std::to_string(c.bad_tick) + " (expected " + wrong + ", actual " + actual + ")");
        EXPECT_EQ(session_.verified_tick, c.interval_start - 1);
        EXPECT_FALSE(session_.completed);
    }
}

// Runs of 1, 255, 256 and 257 ticks hash only where a hash is due; the
// snapshot's write counts the hashes.
TEST_F(ReplayRun, OnlyCheckpointAndLastTicksAreHashed) {
    const std::map<uint64_t, int> writes = {{1, 1}, {255, 1}, {256, 1}, {257, 2}, {512, 2}};
    for (const auto &[ticks, hashed] : writes) {
        std::string text = recorded(fake_plan(ticks));
        ASSERT_EQ(load(text), 0) << ticks << ": " << diagnostic();
        ASSERT_EQ(start(), 0);
        int before = fake.writes;
        uint64_t last = 0;
        EXPECT_EQ(run_until_stop(&last), 1) << ticks << ": " << diagnostic();
        EXPECT_EQ(last, ticks);
        EXPECT_EQ(fake.writes - before, hashed) << ticks;
    }
}

}  // namespace
}  // namespace replay_test
