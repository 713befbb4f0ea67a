// Replay runs over the fake guest: builder documents whose hashes come from
// a recording pass, loaded against the fake identity and descriptor.
#pragma once

#include <string>
#include <vector>

#include "document_builder.h"
#include "fake_guest.h"
#include "recording.h"
#include "replay_fixture.h"

namespace replay_test {

class FakeReplayTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fake_reset();
    }

    static GuestUnderTest fake_guest() { return {fake_snapshot(), fake_tick, fake.host_i32, fake.host_f32}; }

    // Counter 7, scale -0.0, seat 1 assigned, values[3] = -1; the clock lane
    // starts at 3 and the scale lane at 1.0. The clock lane moves every tick,
    // the pointer lane every 50 ticks, the last word at tick 100.
    static DocumentPlan fake_plan(uint64_t total_ticks) {
        DocumentPlan plan = {};
        plan.identity = fake_identity();
        plan.descriptor = fake_descriptor();
        plan.initial_image.assign(kFakeStateBytes, 0);
        plan.initial_image[0] = 7;
        plan.initial_image[8] = 0x80;
        plan.initial_image[10] = 1;
        for (int i = 36; i < 40; i++) plan.initial_image[i] = 0xff;
        plan.initial_input = {{3, 0, 0}, {0x3f800000u, 0}};
        plan.total_ticks = total_ticks;
        plan.script = [](uint64_t tick, LaneValues &lanes) {
            lanes.i32[0] = static_cast<int32_t>(tick % 7) + 1;
            if (tick % 50 == 0) lanes.i32[1] += 1;
            if (tick == 100) lanes.i32[2] = 9;
        };
        return plan;
    }

    // The plan's document with recorded hashes; the fake guest is reset
    // after the recording pass.
    static std::string recorded(const DocumentPlan &plan) {
        fake_reset();
        std::string text = recorded_document_text(plan, fake_guest());
        fake_reset();
        return text;
    }

    int32_t load(const std::string &text) {
        std::vector<uint8_t> bytes = bytes_of(text);
        replay_destroy(&session_);
        return replay_load(&session_, bytes.data(), bytes.size(), fake_identity(), fake_descriptor());
    }

    int32_t start() {
        ReplaySnapshotAbi snapshot = fake_snapshot();
        return replay_start(&session_, &snapshot);
    }

    int32_t input(uint64_t tick) {
        return replay_input_for_tick(&session_, tick, fake.host_i32, 768, fake.host_f32, 64);
    }

    // Input, tick and verification for `tick`; the verification's result.
    int32_t run_tick(uint64_t tick) {
        int32_t fed = input(tick);
        if (fed != 0) return fed;
        fake_tick();
        return replay_verify_tick(&session_, tick);
    }

    // Runs from tick 1 until a verification returns anything but 0; that
    // result, with the tick in `*last`.
    int32_t run_until_stop(uint64_t *last) {
        for (uint64_t tick = 1;; tick++) {
            int32_t result = run_tick(tick);
            *last = tick;
            if (result != 0) return result;
        }
    }

    void expect_receipt(int32_t status, uint64_t tick, uint64_t interval_start, uint8_t verified, uint8_t completed,
                        const std::string &code_word, const std::string &message = "") const {
        EXPECT_EQ(receipt().status, status);
        EXPECT_EQ(receipt().tick, tick);
        EXPECT_EQ(receipt().interval_start, interval_start);
        EXPECT_EQ(receipt().verified, verified);
        EXPECT_EQ(receipt().completed, completed);
        EXPECT_EQ(code(), code_word);
        EXPECT_EQ(diagnostic(), message);
    }
};

}  // namespace replay_test
