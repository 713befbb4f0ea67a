// The session's life and the reporter.
#include <cstring>
#include <string>

#include "document_builder.h"
#include "guest/snapshot/state_snapshot.h"
#include "replay_fixture.h"
#include "runtime/replay/replay_report.h"

namespace replay_test {
namespace {

using ReplaySessionTest = SessionTest;

// Looks at the whole struct byte by byte, padding included, so one pointer, counter or flag left
// behind anywhere in the session makes it false without the test having to name the field.
bool all_zero(const ReplaySession &session) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&session);
    for (size_t i = 0; i < sizeof session; i++) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Even with no session to record in, replay_fail hands back the status it was given, so a caller
// can return its result directly.
TEST(ReplaySession, OperationsWithoutASessionDoNothing) {
    replay_init(nullptr);
    replay_destroy(nullptr);
    EXPECT_EQ(replay_receipt_of(nullptr), nullptr);
    EXPECT_EQ(replay_fail(nullptr, -3, "allocation_failed", "x %d", 1), -3);
}

TEST_F(ReplaySessionTest, AReportClearsTheFlagsKeepsTheTickAndCutsItsTexts) {
    // Tick and interval start get non-zero values and both flags are set, so what a report keeps
    // and what it clears can be told apart.
    session_.receipt.tick = 41;
    session_.receipt.interval_start = 7;
    session_.receipt.verified = 1;
    session_.receipt.completed = 1;
    // Both texts are longer than the receipt keeps: 40 characters of code are cut to 31, and the
    // formatted 601 (600 plus the "!") to 512, which drops the "!".
    std::string long_code(40, 'c');
    std::string long_text(600, 'd');
    EXPECT_EQ(replay_fail(&session_, -8, long_code.c_str(), "%s!", long_text.c_str()), -8);
    EXPECT_EQ(receipt().status, -8);
    EXPECT_EQ(receipt().tick, 41u);
    EXPECT_EQ(receipt().interval_start, 7u);
    EXPECT_EQ(receipt().verified, 0);
    EXPECT_EQ(receipt().completed, 0);
    EXPECT_EQ(code(), long_code.substr(0, 31));
    EXPECT_EQ(diagnostic(), long_text.substr(0, 512));
    // A later report replaces the earlier one whole.
    replay_fail(&session_, -2, "invalid_json", "replay JSON could not be parsed");
    EXPECT_EQ(code(), "invalid_json");
    EXPECT_EQ(diagnostic(), "replay JSON could not be parsed");
    // The receipt is the session's own field, not a copy, so the pointer is good only as long as
    // the session is.
    EXPECT_EQ(replay_receipt_of(&session_), &session_.receipt);
}

TEST_F(ReplaySessionTest, DestroyReleasesALoadedSessionAndLeavesItAllZero) {
    std::string text = default_document_text(&packaged_identity, &packaged_state_descriptor);
    std::vector<uint8_t> bytes = bytes_of(text);
    ASSERT_EQ(replay_load(&session_, bytes.data(), bytes.size(), &packaged_identity, &packaged_state_descriptor), 0);
    // Proves the load left something to release; otherwise the all-zero check below could pass on
    // a session that never held a document.
    ASSERT_NE(session_.document, nullptr);
    ASSERT_NE(session_.i32_baseline, nullptr);
    replay_destroy(&session_);
    EXPECT_TRUE(all_zero(session_));
    // A second destroy finds the zeroed session and must leave it so.
    replay_destroy(&session_);
    EXPECT_TRUE(all_zero(session_));
}

}  // namespace
}  // namespace replay_test
