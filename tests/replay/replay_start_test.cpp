// Starting a replay over the fake guest: the listed initial values as the
// start reads them (one table of refused lists, each leaving the guest
// untouched), the image's hash, and the snapshot operations' answers.
#include <cstring>
#include <string>

#include "replay_fake_fixture.h"

namespace replay_test {
namespace {

// Adds a way to swap the listed initial values in an otherwise valid recorded document, so that a
// refusal can only come from the list.
class ReplayStart : public FakeReplayTest {
protected:
    // The fake plan's document with its `initial_state.values` replaced.
    static std::string with_values(const std::string &values) {
        // The rest of the document stays as recorded, including the hash of the plan's own initial
        // state. A replacement list that decodes without error is therefore still refused unless
        // it yields that same state.
        Json document = parse(recorded(fake_plan(1)));
        // The document takes ownership of the parsed array and frees the one it replaces, so
        // neither is deleted here.
        cJSON_ReplaceItemInObjectCaseSensitive(cJSON_GetObjectItem(document.get(), "initial_state"), "values",
                                               cJSON_Parse(values.c_str()));
        return print_json(document.get());
    }
};

// The path goes into the JSON text as it is, without escaping, so it must not contain quotes or
// backslashes.
std::string scalar(const std::string &path) {
    return R"({"kind":"scalar","path":")" + path + R"("})";
}

// The index is passed as text and written without quotes, so it becomes a JSON number and a case
// can give one that is out of range.
std::string element(const std::string &path, const std::string &field, const std::string &index) {
    return R"({"kind":"collection","path":")" + path + R"(","field":")" + field + R"(","index":)" + index + "}";
}

// The location is JSON already and is inserted unquoted, which lets a case pass something that is
// no object, such as "[]". The bits are quoted hexadecimal digits, two for a bool and eight for an
// i32 or f32.
std::string value(const std::string &location, const std::string &type, const std::string &bits) {
    return R"({"location":)" + location + R"(,"value":{"type_name":")" + type + R"(","bits":")" + bits + R"("}})";
}

// The first and last entries of the fake plan's list. Their bits are the values the guest must
// hold after a start: 00000007 is 7, and ffffffff is -1 in two's complement.
const std::string kCounter = value(scalar("fake.counter"), "i32", "00000007");
const std::string kLastValue = value(element("fake.values", "", "3"), "i32", "ffffffff");

TEST_F(ReplayStart, RecordedValuesAreRestoredOverAZeroImage) {
    Json document = parse(recorded(fake_plan(1)));
    // The builder lists exactly the non-zero elements, in descriptor order:
    // the f32 negative zero is not a default, and a plain array's field is "".
    const std::string listed =
        print_json(cJSON_GetObjectItem(cJSON_GetObjectItem(document.get(), "initial_state"), "values"));
    // Elements that are zero, such as the flag, the scores and the first three of fake.values, do
    // not appear. The restore has to supply them from the zero image.
    EXPECT_EQ(listed, "[" + kCounter + "," + value(scalar("fake.scale"), "f32", "80000000") + "," +
                          value(element("fake.seats", "assigned", "1"), "bool", "01") + "," + kLastValue + "]");
    ASSERT_EQ(load(print_json(document.get())), 0) << diagnostic();
    // Fills the guest with non-zero bytes, so the zeros expected below can only come from the
    // restore and not from a state that was clean already.
    memset(&fake.state, 0x01, sizeof fake.state);
    ASSERT_EQ(start(), 0) << diagnostic();
    EXPECT_EQ(fake.restores, 1);
    EXPECT_EQ(fake.state.counter, 7);
    // Compared as bits because negative zero equals zero as a float, and a lost sign would go
    // unnoticed.
    EXPECT_EQ(fake.state.scale_bits, 0x80000000u);
    EXPECT_EQ(fake.state.flag, 0);
    EXPECT_EQ(fake.state.score[0], 0);
    EXPECT_EQ(fake.state.values[0], 0);
    EXPECT_EQ(fake.state.values[3], -1);
}

TEST_F(ReplayStart, AnEmptyListRestoresAnAllZeroState) {
    DocumentPlan plan = fake_plan(1);
    // The plan is emptied before recording, so the recorded hash is that of the all-zero state and
    // the start can succeed. Replacing the list afterwards would leave the old hash in place.
    plan.initial_image.clear();
    ASSERT_EQ(load(recorded(plan)), 0) << diagnostic();
    memset(&fake.state, 0x01, sizeof fake.state);
    ASSERT_EQ(start(), 0) << diagnostic();
    const FakeState &s = fake.state;
    EXPECT_EQ(s.counter, 0);
    EXPECT_EQ(s.flag, 0);
    EXPECT_EQ(s.scale_bits, 0u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(s.assigned[i] + s.score[i], 0) << i;
    for (int i = 0; i < 4; i++) EXPECT_EQ(s.values[i], 0) << i;
}

TEST_F(ReplayStart, RefusedListsLeaveTheGuestUntouched) {
    // One refused list: `values` is the inside of the JSON array without its brackets, and `what`
    // labels the row in failure output.
    struct Case {
        const char *what;
        std::string values;
        int32_t status;
        const char *code;
        std::string message;
    };
    // Texts that several rows share.
    const std::string ordered = "replay initial state locations must be strictly ordered and unique";
    const std::string absent = "replay initial state location is absent or out of bounds";
    const std::string type_or_width = "replay initial state scalar type or width differs from descriptor";
    const std::string kind_invalid = "replay initial state location kind is invalid";
    // Status -8 goes with lists that break the descriptor, the canonical form or the recorded
    // hash, -2 with missing, malformed or out-of-bounds fields, and -5 with unknown members. Some
    // rows fix which check comes first: index 4 passes the integer bounds and fails only against
    // the four elements of fake.values, while 1,000,000 fails the bounds themselves. When path,
    // field and index are all bad, the index is the one reported. The last row is well formed but
    // lists the counter alone, so only the hash gives it away.
    const Case cases[] = {
        {"a default listed", value(scalar("fake.counter"), "i32", "00000000"), -8, "noncanonical_initial_state",
         "replay initial state must omit default values"},
        {"bool 02", value(scalar("fake.flag"), "bool", "02"), -8, "invalid_state_value",
         "replay initial state bool is outside 0..1"},
        {"index equal to the count", value(element("fake.values", "", "4"), "i32", "00000001"), -8,
         "state_location_mismatch", absent},
        {"index 1,000,000", value(element("fake.values", "", "1000000"), "i32", "00000001"), -2, "invalid_integer",
         "replay field 'index' is outside its integer bounds"},
        {"elements out of order",
         value(element("fake.values", "", "3"), "i32", "00000001") + "," +
             value(element("fake.values", "", "2"), "i32", "00000001"),
         -8, "noncanonical_initial_state", ordered},
        {"one location twice", kCounter + "," + kCounter, -8, "noncanonical_initial_state", ordered},
        {"a scalar after a collection", kLastValue + "," + kCounter, -8, "noncanonical_initial_state", ordered},
        {"columns out of order",
         value(element("fake.seats", "score", "0"), "i32", "00000001") + "," +
             value(element("fake.seats", "assigned", "2"), "bool", "01"),
         -8, "noncanonical_initial_state", ordered},
        {"kind missing", value(R"({"path":"fake.counter"})", "i32", "00000007"), -8, "invalid_initial_state",
         kind_invalid},
        {"kind not a string", value(R"({"kind":1,"path":"fake.counter"})", "i32", "00000007"), -8,
         "invalid_initial_state", kind_invalid},
        {"location not an object", value("[]", "i32", "00000007"), -8, "invalid_initial_state", kind_invalid},
        {"kind \"Scalar\"", value(R"({"kind":"Scalar","path":"fake.counter"})", "i32", "00000007"), -8,
         "invalid_initial_state", "replay initial state location kind is unknown"},
        {"upper-case bits", value(scalar("fake.counter"), "i32", "0000000A"), -8, "state_type_mismatch",
         "replay initial state scalar bits are not lowercase hexadecimal"},
        {"six digits for an i32", value(scalar("fake.counter"), "i32", "000007"), -8, "state_type_mismatch",
         type_or_width},
        {"another type", value(scalar("fake.counter"), "f32", "00000007"), -8, "state_type_mismatch", type_or_width},
        {"empty type", value(scalar("fake.counter"), "", "00000007"), -8, "state_type_mismatch", type_or_width},
        {"type as a number",
         R"({"location":)" + scalar("fake.counter") + R"(,"value":{"type_name":5,"bits":"00000007"}})", -8,
         "state_type_mismatch", type_or_width},
        {"a scalar with an index", value(R"({"kind":"scalar","path":"fake.counter","index":0})", "i32", "00000007"), -5,
         "unknown_field", "replay object contains unknown field 'index'"},
        {"a collection without a field",
         value(R"({"kind":"collection","path":"fake.values","index":0})", "i32", "00000001"), -2, "missing_field",
         "replay object is missing field 'field'"},
        {"an empty path", value(element("", "", "0"), "i32", "00000001"), -2, "invalid_text",
         "replay field 'path' is not bounded text"},
        {"path, field and index all bad",
         value(R"({"kind":"collection","path":"","field":7,"index":-1})", "i32", "00000001"), -2, "invalid_integer",
         "replay field 'index' is outside its integer bounds"},
        {"a scalar location on an array", value(scalar("fake.values"), "i32", "00000001"), -8,
         "state_location_mismatch", absent},
        {"a collection location on a scalar", value(element("fake.counter", "", "0"), "i32", "00000001"), -8,
         "state_location_mismatch", absent},
        {"a path with other case", value(scalar("Fake.counter"), "i32", "00000001"), -8, "state_location_mismatch",
         absent},
        {"an element that is not an object", "5", -2, "invalid_object", "replay value must be an object"},
        {"a value that is not an object", R"({"location":)" + scalar("fake.counter") + R"(,"value":"07"})", -2,
         "invalid_object", "replay value must be an object"},
        {"an element with another member", R"({"location":)" + scalar("fake.counter") + R"(,"value":1,"extra":1})", -5,
         "unknown_field", "replay object contains unknown field 'extra'"},
        {"a value without bits", R"({"location":)" + scalar("fake.counter") + R"(,"value":{"type_name":"i32"}})", -2,
         "missing_field", "replay object is missing field 'bits'"},
        {"values that decode under another hash", kCounter, -8, "state_mismatch", "replay initial state hash differs"},
    };
    for (const Case &c : cases) {
        // The load has to succeed for each row: the list is judged at the start, not when the
        // document is read.
        ASSERT_EQ(load(with_values("[" + c.values + "]")), 0) << c.what << ": " << diagnostic();
        // A marker that is neither the recorded 7 nor the default 0, so a write by either the zero
        // image or the list would show.
        fake.state.counter = 99;
        EXPECT_EQ(start(), c.status) << c.what;
        EXPECT_EQ(receipt().status, c.status) << c.what;
        EXPECT_EQ(code(), c.code) << c.what;
        EXPECT_EQ(diagnostic(), c.message) << c.what;
        EXPECT_EQ(receipt().verified, 0) << c.what;
        EXPECT_FALSE(session_.started) << c.what;
        // No row gets as far as the restore, not even the one whose values decode; the hash of the
        // decoded image is checked before the guest is touched.
        EXPECT_EQ(fake.restores, 0) << c.what;
        EXPECT_EQ(fake.state.counter, 99) << c.what;
        // Per-tick calls need a started session.
        EXPECT_EQ(input(1), -1) << c.what;
        EXPECT_EQ(replay_verify_tick(&session_, 1), -1) << c.what;
    }
}

// One loaded session is started again and again here. A refused start keeps the document, so the
// next attempt needs no new load, and the last one succeeds.
TEST_F(ReplayStart, TheSnapshotOperationsAnswers) {
    const std::string text = recorded(fake_plan(1));
    ASSERT_EQ(load(text), 0);

    // A local copy, so the missing operation affects only this call; the later start() calls still
    // find all three.
    ReplaySnapshotAbi snapshot = fake_snapshot();
    snapshot.write = nullptr;
    EXPECT_EQ(replay_start(&session_, &snapshot), -7);
    EXPECT_EQ(code(), "missing_snapshot_abi");
    EXPECT_EQ(diagnostic(), "replay requires size, write, and restore state snapshot operations");

    // One byte more than the 40 the descriptor expects. The -40 further down has the right
    // magnitude, so the sign must count too.
    fake.size_result = 41;
    EXPECT_EQ(start(), -8);
    EXPECT_EQ(code(), "state_bytes_mismatch");
    EXPECT_EQ(diagnostic(), "replay state snapshot size 41 differs from descriptor");
    fake.size_result = -40;
    EXPECT_EQ(start(), -8);
    EXPECT_EQ(diagnostic(), "replay state snapshot size -40 differs from descriptor");
    fake.size_result = 40;

    // One byte short of the full 40: a partial restore is refused by its count.
    fake.restore_result = 39;
    EXPECT_EQ(start(), -8);
    EXPECT_EQ(code(), "state_bytes_mismatch");
    EXPECT_EQ(diagnostic(), "replay state snapshot restore returned 39");
    EXPECT_FALSE(session_.started);
    // Takes the forced answer back; the last start of this test uses the fake's own restore and
    // depends on it.
    fake.restore_result = 0;

    // A restore that answers with the right count but changes nothing is
    // caught by the hash of the live state.
    fake.state.counter = 1234;
    // Fetched afresh because the copy above still lacks its write operation and would be refused
    // as missing_snapshot_abi before any restore.
    snapshot = fake_snapshot();
    snapshot.restore = [](void *, const uint8_t *, int32_t length) { return length; };
    EXPECT_EQ(replay_start(&session_, &snapshot), -8);
    // The code is the same as for a listed image with the wrong hash; only the message tells that
    // the live state was at fault after the restore.
    EXPECT_EQ(code(), "state_mismatch");
    EXPECT_EQ(diagnostic(), "replay restored initial state hash differs");
    EXPECT_FALSE(session_.started);

    // The session's own field as the source, and a context it passes along.
    session_.snapshot = fake_snapshot();
    int context = 0;
    session_.snapshot.context = &context;
    // Source and destination are the same struct here, so the start must not clear the session's
    // field before it has read the operations from it.
    EXPECT_EQ(replay_start(&session_, &session_.snapshot), 0) << diagnostic();
    EXPECT_EQ(session_.snapshot.context, &context);
    EXPECT_EQ(session_.snapshot.restore, fake_snapshot().restore);
}

TEST_F(ReplayStart, NeedsASessionHoldingADocument) {
    ReplaySnapshotAbi snapshot = fake_snapshot();
    // A fill pattern in the receipt makes any write to it visible. Without a document the start
    // returns -1 and records nothing.
    memset(&session_.receipt, 0x5a, sizeof session_.receipt);
    ReplayReceipt before = session_.receipt;
    EXPECT_EQ(replay_start(&session_, &snapshot), -1);
    EXPECT_EQ(replay_start(nullptr, &snapshot), -1);
    EXPECT_EQ(memcmp(&session_.receipt, &before, sizeof before), 0);
    // Removes the pattern so that the load below starts from an empty receipt.
    memset(&session_.receipt, 0, sizeof session_.receipt);

    // After a refused load, the failure's receipt stays.
    EXPECT_EQ(load("{}"), -2);
    // This time the receipt holds the load's own failure, which a start must not overwrite, or the
    // reason for the refusal would be lost.
    before = session_.receipt;
    EXPECT_EQ(replay_start(&session_, &snapshot), -1);
    EXPECT_EQ(memcmp(&session_.receipt, &before, sizeof before), 0);
    ASSERT_EQ(load(recorded(fake_plan(1))), 0);
    // With a document loaded, the missing snapshot table alone is enough for -1.
    EXPECT_EQ(replay_start(&session_, nullptr), -1);
    // Covers all the starts above: none of them reached the guest.
    EXPECT_EQ(fake.restores, 0);
}

}  // namespace
}  // namespace replay_test
