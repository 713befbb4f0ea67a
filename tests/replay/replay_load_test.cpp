// Loading portable replays: builder documents load and leave the session
// ready for tick 1; every document of the refused table is refused with its
// status, code word and diagnostic, and leaves nothing held.
#include <cstring>
#include <string>
#include <vector>

#include "document_builder.h"
#include "guest/snapshot/state_snapshot.h"
#include "refused_documents.h"
#include "replay_fixture.h"

namespace replay_test {
namespace {

// Tests hand a text or a plan to the helpers and then inspect the session. The bytes passed to the
// load are gone by then, since they live in a local vector.
class ReplayLoad : public SessionTest {
protected:
    int32_t load(const std::string &text, const StateDescriptor *descriptor = &packaged_state_descriptor) {
        std::vector<uint8_t> bytes = bytes_of(text);
        // Tests load many times into one session, so whatever the last load held is released
        // first. No replay_init follows, so a destroyed session has to be loadable as it stands.
        replay_destroy(&session_);
        return replay_load(&session_, bytes.data(), bytes.size(), &packaged_identity, descriptor);
    }
    // Takes the whole path from plan to JSON tree to text to load. The tree belongs to this helper
    // and is freed once it has been printed.
    int32_t load_spec(const DocumentPlan &plan) {
        cJSON *document = build_document(plan);
        std::string text = print_json(document);
        cJSON_Delete(document);
        return load(text);
    }
    // The state a refusal must leave: no allocation kept and every count at 0. The receipt is left
    // out because it still holds the reason for the refusal.
    void expect_nothing_held() {
        EXPECT_EQ(session_.document, nullptr);
        EXPECT_EQ(session_.initial_state, nullptr);
        EXPECT_EQ(session_.i32_baseline, nullptr);
        EXPECT_EQ(session_.f32_baseline, nullptr);
        EXPECT_EQ(session_.total_ticks, 0u);
        EXPECT_EQ(session_.observed_i32_count, 0u);
        EXPECT_EQ(session_.host_i32_count, 0u);
        EXPECT_EQ(session_.next_tick, 0u);
    }

    // Built anew for each test, as gtest constructs one fixture object per test. Tests that need a
    // variant edit a parsed copy.
    const std::string base_ = default_document_text(&packaged_identity, &packaged_state_descriptor);
};

TEST_F(ReplayLoad, TheDefaultDocumentLoadsReadyForTickOne) {
    ASSERT_EQ(load(base_), 0) << code() << ": " << diagnostic();
    EXPECT_EQ(receipt().status, 0);
    EXPECT_EQ(code(), "");
    EXPECT_EQ(diagnostic(), "");
    // Ticks count from 1, which leaves 0 to mark a session with nothing loaded, as
    // expect_nothing_held() checks.
    EXPECT_EQ(session_.next_tick, 1u);
    EXPECT_EQ(session_.total_ticks, 600u);
    EXPECT_EQ(session_.host_i32_count, 768u);
    EXPECT_EQ(session_.host_f32_count, 64u);
    // Fewer slots are observed than the host buffers have: 564 of 768 and 58 of 64.
    EXPECT_EQ(session_.observed_i32_count, 564u);
    EXPECT_EQ(session_.observed_f32_count, 58u);
    // Loading alone does not start the replay; that takes a separate replay_start with a guest
    // snapshot.
    EXPECT_FALSE(session_.started);
    EXPECT_NE(session_.segments, nullptr);
    EXPECT_NE(session_.checkpoints, nullptr);
    EXPECT_EQ(session_.identity.source_sha256, packaged_identity.source_sha256);
    EXPECT_EQ(session_.descriptor.entries, packaged_state_descriptor.entries);
}

TEST_F(ReplayLoad, BaselinesHoldTheInitialInputWhateverTheSegmentsChange) {
    DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
    ASSERT_EQ(load_spec(plan), 0) << diagnostic();
    // The segments move the clock, keys[10] and the first pointer's x.
    EXPECT_EQ(session_.i32_baseline[0], 16);
    // keys[10] sits in slot 30, so the keys begin at slot 20; by the same sum keys[20] is slot 40
    // in a later test.
    EXPECT_EQ(session_.i32_baseline[30], 0);
    EXPECT_EQ(session_.f32_baseline[0], 0u);
    // Float lanes are held as raw bits and compared as integers; 0x3f800000 is 1.0.
    EXPECT_EQ(session_.f32_baseline[49], 0x3f800000u);
    // Starts at slot 1 because slot 0 holds the clock's 16.
    for (uint64_t slot = 1; slot < session_.observed_i32_count; slot++) EXPECT_EQ(session_.i32_baseline[slot], 0);
}

// Each variant edits one thing in the default document: the spelling of the version number, white
// space after the end, an explicit null for controller_schema_version, or an empty values array.
TEST_F(ReplayLoad, VariantsThatLoad) {
    for (const char *form : {"3.0", "3e0", "0.3e1"}) {
        Json document = parse(base_);
        // The document takes ownership of the new item and frees it with the rest of the tree.
        cJSON_ReplaceItemInObjectCaseSensitive(document.get(), "schema_version", cJSON_Parse(form));
        EXPECT_EQ(load(print_json(document.get())), 0) << form << ": " << diagnostic();
    }
    EXPECT_EQ(load(base_ + "\r\n\t  "), 0) << diagnostic();
    {
        Json document = parse(base_);
        cJSON *compatibility = cJSON_GetObjectItem(cJSON_GetObjectItem(document.get(), "identity"), "compatibility");
        cJSON_AddNullToObject(compatibility, "controller_schema_version");
        EXPECT_EQ(load(print_json(document.get())), 0) << diagnostic();
    }
    {
        Json document = parse(base_);
        cJSON_ReplaceItemInObjectCaseSensitive(cJSON_GetObjectItem(document.get(), "initial_state"), "values",
                                               cJSON_CreateArray());
        EXPECT_EQ(load(print_json(document.get())), 0) << "empty values: " << diagnostic();
    }
}

TEST_F(ReplayLoad, RunLengthsFromOneToAMillionTicks) {
    DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
    // Checkpoints fall at tick 256 and at the last tick, so the middle lengths surround that
    // boundary: 255 ends before it, 256 ends on it, and 257 adds a final checkpoint one tick
    // later.
    for (uint64_t ticks : {1u, 255u, 256u, 257u, 1000000u}) {
        plan.total_ticks = ticks;
        EXPECT_EQ(load_spec(plan), 0) << ticks << ": " << diagnostic();
        EXPECT_EQ(session_.total_ticks, ticks);
    }
}

// A change is measured against the value just before it, not the baseline. Slot 40 goes from 5 to
// 1 to 5, so comparing tick 8 with the baseline would wrongly find no change.
TEST_F(ReplayLoad, AChangeBackToTheStartingValueLoads) {
    DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
    plan.total_ticks = 10;
    plan.initial_input.i32[40] = 5;
    // keys[20] leaves its starting value at tick 4 and comes back at tick 8.
    plan.script = [](uint64_t tick, LaneValues &lanes) {
        if (tick == 4) lanes.i32[40] = 1;
        if (tick == 8) lanes.i32[40] = 5;
    };
    ASSERT_EQ(load_spec(plan), 0) << diagnostic();
    EXPECT_EQ(session_.i32_baseline[40], 5);
}

TEST_F(ReplayLoad, EachTableDocumentIsRefusedAndLeavesNothingHeld) {
    std::vector<RefusedDocument> table = refused_documents(&packaged_identity, &packaged_state_descriptor);
    // Guards against an empty or shortened table, with which the loop would pass while checking
    // little or nothing.
    ASSERT_GE(table.size(), 40u);
    for (const RefusedDocument &document : table) {
        EXPECT_EQ(load(document.text), document.status) << document.name;
        EXPECT_EQ(receipt().status, document.status) << document.name;
        EXPECT_EQ(code(), document.code) << document.name;
        EXPECT_EQ(diagnostic(), document.diagnostic) << document.name;
        // A refused load never reaches a tick, so the receipt stays at tick 0 and unverified.
        EXPECT_EQ(receipt().tick, 0u);
        EXPECT_EQ(receipt().verified, 0);
        expect_nothing_held();
    }
}

// Here the result of -2 is the only sign of refusal, as code and diagnostic stay empty. That fits
// the array bound rule, which has no session to record in.
TEST_F(ReplayLoad, OversizedInitialValuesAreRefusedWithoutAReport) {
    Json document = parse(base_);
    cJSON *values = cJSON_CreateArray();
    for (int i = 0; i < 1000001; i++) cJSON_AddItemToArray(values, cJSON_CreateNumber(0));
    cJSON_ReplaceItemInObjectCaseSensitive(cJSON_GetObjectItem(document.get(), "initial_state"), "values", values);
    EXPECT_EQ(load(print_json(document.get())), -2);
    EXPECT_EQ(code(), "");
    EXPECT_EQ(diagnostic(), "");
    expect_nothing_held();
}

TEST_F(ReplayLoad, ArgumentsOutsideTheirRangeTouchNothing) {
    std::vector<uint8_t> bytes = bytes_of(base_);
    // Fills the receipt with a pattern, so that any write to it shows in the memcmp below, even
    // one that merely clears it.
    memset(&session_.receipt, 0x5a, sizeof session_.receipt);
    ReplayReceipt before = session_.receipt;
    const PackagedIdentity *identity = &packaged_identity;
    const StateDescriptor *descriptor = &packaged_state_descriptor;
    EXPECT_EQ(replay_load(&session_, bytes.data(), 0, identity, descriptor), -1);
    // One byte over 256 MiB. The real buffer is far smaller, so the length has to be refused
    // before the bytes are read.
    EXPECT_EQ(replay_load(&session_, bytes.data(), 268435457ull, identity, descriptor), -1);
    EXPECT_EQ(replay_load(&session_, nullptr, bytes.size(), identity, descriptor), -1);
    EXPECT_EQ(replay_load(&session_, bytes.data(), bytes.size(), nullptr, descriptor), -1);
    EXPECT_EQ(replay_load(&session_, bytes.data(), bytes.size(), identity, nullptr), -1);
    EXPECT_EQ(replay_load(nullptr, bytes.data(), bytes.size(), identity, descriptor), -1);
    EXPECT_EQ(memcmp(&session_.receipt, &before, sizeof before), 0);
    // Removes the pattern again before TearDown destroys the session.
    memset(&session_.receipt, 0, sizeof session_.receipt);
}

TEST_F(ReplayLoad, ABadDescriptorIsReportedBeforeAMalformedDocument) {
    // Requires 5 bytes but has no entries to cover them. The text "{" is malformed as well, so the
    // code that comes back shows which check runs first.
    const StateDescriptor uncovered = {5, nullptr, 0};
    EXPECT_EQ(load("{", &uncovered), -2);
    EXPECT_EQ(code(), "invalid_state_descriptor");
    EXPECT_EQ(diagnostic(), "replay state descriptor coverage differs from required bytes");
    expect_nothing_held();
}

TEST_F(ReplayLoad, ANulInsideTheLengthIsTrailingData) {
    // The NUL is added through a counted string, since a plain literal would end at it.
    std::string text = base_ + std::string(1, '\0') + "}";
    std::vector<uint8_t> bytes = bytes_of(text);
    EXPECT_EQ(replay_load(&session_, bytes.data(), bytes.size(), &packaged_identity, &packaged_state_descriptor), -2);
    EXPECT_EQ(diagnostic(), "replay JSON contains trailing data");
    replay_destroy(&session_);
    // The same buffer loads once the length stops before the NUL, so the given length decides
    // where the document ends.
    EXPECT_EQ(replay_load(&session_, bytes.data(), base_.size(), &packaged_identity, &packaged_state_descriptor), 0);
}

}  // namespace
}  // namespace replay_test
