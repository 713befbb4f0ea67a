// The strict reading rules, each over a table of members.
#include <string>
#include <vector>

#include "replay_fixture.h"
#include "runtime/replay/replay_json.h"

namespace replay_test {
namespace {

using StrictRules = SessionTest;

// The order of the required names matters: {"c":1} lacks both, and the refusal names 'a', the
// first one listed.
const char *const kRequired[] = {"a", "b"};
const char *const kOptional[] = {"c"};

// Members are judged in document order, and absent ones are looked for only after that.
// {"x":1,"a":1,"a":2} repeats 'a' and lacks 'b', yet the refusal names 'x' because it comes first.
// Names match by exact case, so 'A' counts as unknown rather than as a second 'a'.
TEST_F(StrictRules, ObjectRuleNamesTheEarliestFaultyMember) {
    struct Case {
        const char *json;
        int32_t status;
        const char *code;
        const char *diagnostic;
    };
    const Case cases[] = {
        {R"({"b":1,"a":2})", 0, "", ""},
        {R"({"a":1,"b":2,"c":3})", 0, "", ""},
        {R"({"a":1,"a":2,"b":3})", -4, "duplicate_field", "replay object contains duplicate field 'a'"},
        {R"({"x":1,"a":1,"a":2})", -5, "unknown_field", "replay object contains unknown field 'x'"},
        {R"({"a":1,"A":1,"b":2})", -5, "unknown_field", "replay object contains unknown field 'A'"},
        {R"({"c":1})", -2, "missing_field", "replay object is missing field 'a'"},
        {R"({"a":1})", -2, "missing_field", "replay object is missing field 'b'"},
        {R"([])", -2, "invalid_object", "replay value must be an object"},
        {R"("a")", -2, "invalid_object", "replay value must be an object"},
        {R"(null)", -2, "invalid_object", "replay value must be an object"},
    };
    for (const Case &c : cases) {
        // A fresh receipt for each row, so that the status, code and diagnostic read below can
        // only come from this row's call.
        replay_init(&session_);
        Json value = parse(c.json);
        // A typo in the table would parse to a null pointer and could pass for a refusal. The JSON
        // text null is no such case: it parses to a real item.
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(replay_check_object_fields(&session_, value.get(), kRequired, 2, kOptional, 1), c.status) << c.json;
        EXPECT_EQ(receipt().status, c.status) << c.json;
        EXPECT_EQ(code(), c.code) << c.json;
        EXPECT_EQ(diagnostic(), c.diagnostic) << c.json;
    }
    // A null value gets the same -2 as a value of the wrong type. Only the result is checked,
    // since the session still carries the last row's receipt.
    EXPECT_EQ(replay_check_object_fields(&session_, nullptr, kRequired, 2, nullptr, 0), -2);
}

// Parsing gives every object member a key, so the test removes one by hand from 'b', the second
// member. The pointer must be cleared after the free, or cJSON_Delete would free the key again
// when `value` goes out of scope.
TEST_F(StrictRules, ObjectRuleRefusesAMemberWithoutAKey) {
    Json value = parse(R"({"a":1,"b":2})");
    cJSON_free(value->child->next->string);
    value->child->next->string = nullptr;
    EXPECT_EQ(replay_check_object_fields(&session_, value.get(), kRequired, 2, nullptr, 0), -2);
    EXPECT_EQ(code(), "invalid_key");
    EXPECT_EQ(diagnostic(), "replay object has a missing key");
}

// The number's value counts, not its spelling: 0.3e1 reads as 3, while 3.5 is refused although it
// lies close to the bound. Text, null and arrays are refused even when they hold a 3.
TEST_F(StrictRules, IntegerRuleTakesAnyFormWithinInclusiveBounds) {
    struct Case {
        const char *value;
        uint64_t min, max;
        bool passes;
        uint64_t read;
    };
    // Both bounds are tried from inside and outside, such as 1000000 against 1000001. 1e400 is too
    // large for a double, so it cannot fall within the bounds.
    const Case cases[] = {
        {"3", 3, 3, true, 3},
        {"3.0", 3, 3, true, 3},
        {"3e0", 3, 3, true, 3},
        {"0.3e1", 3, 3, true, 3},
        {"-0", 0, 5, true, 0},
        {"1", 1, 1000000, true, 1},
        {"1000000", 1, 1000000, true, 1000000},
        {"4294967295", 1, 4294967295u, true, 4294967295u},
        {"3.5", 3, 3, false, 0},
        {"2", 3, 3, false, 0},
        {"4", 3, 3, false, 0},
        {"\"3\"", 3, 3, false, 0},
        {"null", 3, 3, false, 0},
        {"[3]", 3, 3, false, 0},
        {"0", 1, 1000000, false, 0},
        {"1000001", 1, 1000000, false, 0},
        {"1.5", 1, 1000000, false, 0},
        {"1e400", 1, 1000000, false, 0},
        {"-1", 0, 5, false, 0},
    };
    for (const Case &c : cases) {
        replay_init(&session_);
        Json object = parse(std::string(R"({"n":)") + c.value + "}");
        ASSERT_TRUE(object) << c.value;
        // No row reads 77, so finding it afterwards proves that a refusal left the output alone.
        uint64_t out = 77;
        const cJSON *member = replay_read_integer(&session_, object.get(), "n", c.min, c.max, &out);
        EXPECT_EQ(member != nullptr, c.passes) << c.value;
        EXPECT_EQ(out, c.passes ? c.read : 77u) << c.value;
        EXPECT_EQ(code(), c.passes ? "" : "invalid_integer") << c.value;
        if (!c.passes) {
            EXPECT_EQ(diagnostic(), "replay field 'n' is outside its integer bounds");
        }
    }
    uint64_t out = 0;
    // An absent member is refused like a faulty one. The temporary from parse() lives until the
    // end of the full expression, so the pointer stays valid during the call.
    EXPECT_EQ(replay_read_integer(&session_, parse("{}").get(), "n", 0, 1, &out), nullptr);
}

// The hash rule is the narrower one: it wants exactly 64 characters, all lowercase hex. Sixty-four
// 'A's are therefore good text but no hash, and text may run up to 4096 characters but not be
// empty.
TEST_F(StrictRules, BoundedTextAndHashTextRules) {
    struct Case {
        std::string value;  // JSON text of the member
        bool text_passes;
        bool hash_passes;
    };
    const std::string lower(64, 'a');
    const Case cases[] = {
        {"\"" + std::string(4096, 'x') + "\"", true, false},
        {"\"" + std::string(4097, 'x') + "\"", false, false},
        {"\"\"", false, false},
        {"5", false, false},
        {"\"" + lower + "\"", true, true},
        {"\"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\"", true, true},
        {"\"" + std::string(64, 'A') + "\"", true, false},
        {"\"" + std::string(63, 'a') + "\"", true, false},
        {"\"" + std::string(65, 'a') + "\"", true, false},
    };
    for (const Case &c : cases) {
        Json object = parse("{\"k\":" + c.value + "}");
        ASSERT_TRUE(object);
        replay_init(&session_);
        // Failures print the size instead of the value, which can be 4 KB long. The size includes
        // the two quotes, so the 4096 row shows as 4098.
        EXPECT_EQ(replay_read_bounded_text(&session_, object.get(), "k") != nullptr, c.text_passes) << c.value.size();
        if (!c.text_passes) {
            EXPECT_EQ(diagnostic(), "replay field 'k' is not bounded text");
        }
        // Clears what the text rule may have recorded, so that invalid_hash below is the hash
        // rule's own report, even for values that both rules refuse.
        replay_init(&session_);
        const char *hash = nullptr;
        EXPECT_EQ(replay_check_hash_text(&session_, object.get(), "k", &hash), c.hash_passes ? 1 : 0) << c.value.size();
        if (c.hash_passes) {
            EXPECT_NE(hash, nullptr);
        } else {
            EXPECT_EQ(code(), "invalid_hash");
            EXPECT_EQ(diagnostic(), "replay field 'k' is not lowercase 64-hex");
        }
    }
}

// This rule gets no session, so it has no receipt to write to and answers just 1 or 0. The limit
// is inclusive: three elements pass a limit of 3 and fail a limit of 2. An object or a null
// pointer gives 0.
TEST(StrictRulesArrays, BoundedArrayRuleRecordsNothing) {
    EXPECT_EQ(replay_check_array_bound(parse("[]").get(), 0), 1);
    EXPECT_EQ(replay_check_array_bound(parse("[1,2,3]").get(), 3), 1);
    EXPECT_EQ(replay_check_array_bound(parse("[1,2,3]").get(), 2), 0);
    EXPECT_EQ(replay_check_array_bound(parse("{}").get(), 10), 0);
    EXPECT_EQ(replay_check_array_bound(nullptr, 10), 0);
}

}  // namespace
}  // namespace replay_test
