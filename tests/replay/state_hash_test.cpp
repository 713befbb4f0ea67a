// The state descriptor check and the state hash: the worked examples, the
// packaged descriptor, invalid bools and the live-state hash.
#include <string>
#include <vector>

#include "guest/snapshot/state_snapshot.h"
#include "replay_fixture.h"
#include "runtime/replay/state_hash.h"

namespace replay_test {
namespace {

using StateHash = SessionTest;

// The three numbers are offset, count and element width. This entry covers bytes 0 to 3, and
// kSeats follows at offset 4 with two one-byte elements, so the pair needs exactly 6 bytes.
const StateDescriptorEntry kScalar = {"scalar", "app.checkers_selected_from", "", "i32", 0, 1, 4};
const StateDescriptorEntry kSeats = {"collection", "session.seats", "assigned", "bool", 4, 2, 1};
// The same collection at offset 0, for cases where it has to be the first entry.
const StateDescriptorEntry kSeatsFirst = {"collection", "session.seats", "assigned", "bool", 0, 2, 1};

// The descriptor check's message for `entries` over `byte_size` ("" when valid).
std::string descriptor_fault(ReplaySession *session, std::vector<StateDescriptorEntry> entries, uint64_t byte_size) {
    // Initialises the session again for each case, so that the receipt read below belongs to this
    // check and not to an earlier one.
    replay_init(session);
    // An empty vector may still return a non-null data pointer, so the empty case passes null
    // explicitly.
    StateDescriptor descriptor = {byte_size, entries.empty() ? nullptr : entries.data(), entries.size()};
    int32_t valid = replay_check_state_descriptor(session, &descriptor);
    if (valid) return "";
    EXPECT_EQ(session->receipt.status, -2);
    EXPECT_STREQ(session->receipt.code, "invalid_state_descriptor");
    return session->receipt.diagnostic;
}

TEST_F(StateHash, DescriptorCheckTable) {
    // Entries hold bare pointers into these strings, so both must outlive the table. They sit on
    // either side of the 4096-character limit.
    const std::string path_4096(4096, 'p');
    const std::string path_4097(4097, 'p');
    struct Case {
        const char *what;
        std::vector<StateDescriptorEntry> entries;
        uint64_t byte_size;
        const char *fault;
    };
    // Some cases also fix which fault wins or how entries compare. With width and order both
    // wrong, the width is reported. Sorting goes by path before field, so session.seatz with field
    // a may follow session.seats with field assigned. Entries must leave no gap: after kScalar the
    // next offset has to be 4, so 5 is refused. The pair ends at byte 6, so a size of 5 is
    // exceeded by entry 1. A size of 268435456 passes the bounds and fails only on coverage; one
    // more byte is out of bounds.
    const Case cases[] = {
        {"no entries", {}, 0, ""},
        {"no entries, bytes left", {}, 5, "replay state descriptor coverage differs from required bytes"},
        {"the worked pair", {kScalar, kSeats}, 6, ""},
        {"longest path", {{"scalar", path_4096.c_str(), "", "i32", 0, 1, 4}}, 4, ""},
        {"path too long",
         {{"scalar", path_4097.c_str(), "", "i32", 0, 1, 4}},
         4,
         "replay state descriptor entry 0 is invalid"},
        {"kind in capitals", {{"Scalar", "a", "", "i32", 0, 1, 4}}, 4, "replay state descriptor entry 0 is invalid"},
        {"empty type", {{"scalar", "a", "", "", 0, 1, 4}}, 4, "replay state descriptor entry 0 is invalid"},
        {"null field", {{"scalar", "a", nullptr, "i32", 0, 1, 4}}, 4, "replay state descriptor entry 0 is invalid"},
        {"64-bit type",
         {{"scalar", "a", "", "i64", 0, 1, 8}},
         8,
         "replay state descriptor entry 0 has unsupported type"},
        {"width and order both wrong",
         {kScalar, {"scalar", "a", "", "i32", 4, 1, 2}},
         6,
         "replay state descriptor entry 1 has invalid width or count"},
        {"scalar with a field",
         {{"scalar", "a", "f", "i32", 0, 1, 4}},
         4,
         "replay state descriptor entry 0 has invalid width or count"},
        {"same scalar twice",
         {kScalar, {"scalar", "app.checkers_selected_from", "", "i32", 4, 1, 4}},
         8,
         "replay scalar descriptor entries are not sorted"},
        {"scalar after a collection",
         {kSeatsFirst, {"scalar", "z", "", "i32", 2, 1, 4}},
         6,
         "replay scalar descriptor entries are not sorted"},
        {"same collection field twice",
         {kSeatsFirst, {"collection", "session.seats", "assigned", "bool", 2, 2, 1}},
         4,
         "replay collection descriptor fields are not sorted"},
        {"greater path, smaller field", {kSeatsFirst, {"collection", "session.seatz", "a", "bool", 2, 2, 1}}, 4, ""},
        {"empty collection", {{"collection", "a", "", "i32", 0, 0, 4}}, 0, ""},
        {"count 1,000,000", {{"collection", "a", "", "u8", 0, 1000000, 1}}, 1000000, ""},
        {"count 1,000,001",
         {{"collection", "a", "", "u8", 0, 1000001, 1}},
         1000001,
         "replay state descriptor entry 0 is not contiguous"},
        {"gap before an entry",
         {kScalar, {"collection", "b", "", "i32", 5, 1, 4}},
         9,
         "replay state descriptor entry 1 is not contiguous"},
        {"past the byte size", {kScalar, kSeats}, 5, "replay state descriptor entry 1 exceeds required bytes"},
        {"largest byte size, uncovered", {}, 268435456, "replay state descriptor coverage differs from required bytes"},
        {"byte size too large", {}, 268435457, "replay state descriptor is outside bounds"},
    };
    for (const Case &c : cases) EXPECT_EQ(descriptor_fault(&session_, c.entries, c.byte_size), c.fault) << c.what;

    // The count claims 1,000,001 entries while the pointer leads to a single one, so the count has
    // to be refused before the entries are walked.
    StateDescriptor too_many = {0, &kScalar, 1000001};
    EXPECT_EQ(replay_check_state_descriptor(&session_, &too_many), 0);
    EXPECT_EQ(diagnostic(), "replay state descriptor is outside bounds");
    // A null entry array is accepted only with a count of 0; here the count is 1. A null
    // descriptor is refused as well, with a return of 0.
    StateDescriptor no_entries = {4, nullptr, 1};
    EXPECT_EQ(replay_check_state_descriptor(&session_, &no_entries), 0);
    EXPECT_EQ(replay_check_state_descriptor(&session_, nullptr), 0);
    EXPECT_EQ(replay_check_state_descriptor(&session_, &packaged_state_descriptor), 1);
}

std::string hash_text(ReplaySession *session, const std::vector<StateDescriptorEntry> &entries,
                      const std::vector<uint8_t> &image) {
    // The session borrows the entries and does not own them. Callers pass temporaries, so this
    // descriptor is good only until the calling expression ends and must be set again before the
    // next hash.
    session->descriptor = {image.size(), entries.data(), entries.size()};
    // The preset text shows whether a failing hash wrote anything to its output.
    char text[kSha256TextBytes] = "untouched";
    replay_state_hash(session, image.data(), text);
    return text;
}

TEST_F(StateHash, WorkedExamples) {
    // With a size of 0 there are no bytes to read, so a null image is accepted and still gives a
    // digest.
    session_.descriptor = {0, nullptr, 0};
    char text[kSha256TextBytes];
    ASSERT_EQ(replay_state_hash(&session_, nullptr, text), 1);
    EXPECT_STREQ(text, "ee5508aa0e62e8e1c0a3aca6355ffec90fa02272b2b976994792c59d59a99976");
    EXPECT_EQ(hash_text(&session_, {kScalar}, {7, 0, 0, 0}),
              "295ffef3bc1749c90655976041cc9fff921ae605724bc2bc07f5a9fc463f2c4c");
    // The image is the scalar 7, low byte first, followed by the two seat flags. The last check
    // swaps only those flags, from 1, 0 to 0, 1, and expects another digest.
    EXPECT_EQ(hash_text(&session_, {kScalar, kSeats}, {7, 0, 0, 0, 1, 0}),
              "07d543b3254a05ef8b27323b529d35a808641a3b3f4a5d9c985f3ca7645c8945");
    // Any byte changes it.
    EXPECT_NE(hash_text(&session_, {kScalar, kSeats}, {7, 0, 0, 0, 0, 1}),
              "07d543b3254a05ef8b27323b529d35a808641a3b3f4a5d9c985f3ca7645c8945");
}

TEST_F(StateHash, OnePackagedHashDigests918667Bytes) {
    session_.descriptor = packaged_state_descriptor;
    // Zero is a legal bool, so an all-zero image passes the value check wherever the descriptor
    // places its bools.
    std::vector<uint8_t> image(packaged_state_descriptor.byte_size, 0);
    Sha256Context context;
    sha256_init(&context);
    // Absorbing leaves the context unfinished, so the count read next is the length of the whole
    // hashed stream.
    ASSERT_EQ(replay_state_hash_absorb(&session_, image.data(), &context), 1);
    EXPECT_EQ(sha256_byte_count(&context), 918667u);
}

TEST_F(StateHash, ABoolByteAboveOneFailsWhereverItLies) {
    const StateDescriptorEntry flag = {"scalar", "a", "", "bool", 0, 1, 1};
    const StateDescriptorEntry flags = {"collection", "b", "", "bool", 1, 3, 1};
    // The scalar flag is byte 0 and the collection covers bytes 1 to 3. The first image puts the 2
    // in the scalar, the second in the last collection element, after valid values have already
    // been passed.
    for (std::vector<uint8_t> image : {std::vector<uint8_t>{2, 0, 0, 0}, std::vector<uint8_t>{1, 0, 0, 2}}) {
        // Clears the way for a new receipt; hash_text sets the descriptor itself, so initialising
        // first loses nothing.
        replay_init(&session_);
        EXPECT_EQ(hash_text(&session_, {flag, flags}, image), "untouched");
        EXPECT_EQ(receipt().status, -8);
        EXPECT_EQ(code(), "invalid_state_value");
        EXPECT_EQ(diagnostic(), "replay state bool is outside 0..1");
    }
}

TEST_F(StateHash, LiveStateHashWritesThroughTheSnapshot) {
    session_.descriptor = packaged_state_descriptor;
    // The filler makes bytes that the snapshot write leaves alone stand out from a zeroed buffer.
    std::vector<uint8_t> buffer(packaged_state_descriptor.byte_size, 0xee);
    char text[kSha256TextBytes];
    // No snapshot operations have been set on the session yet, so the call fails with -7 before
    // there is anything to hash.
    EXPECT_EQ(replay_live_state_hash(&session_, buffer.data(), text), 0);
    EXPECT_EQ(receipt().status, -7);
    EXPECT_EQ(code(), "missing_snapshot_abi");
    EXPECT_EQ(diagnostic(), "replay state snapshot write operation is unavailable");

    int context_seen = 0;
    session_.snapshot = {&context_seen, snapshot_size_thunk, snapshot_write_thunk, snapshot_restore_thunk};
    ASSERT_EQ(replay_live_state_hash(&session_, buffer.data(), text), 1);
    char image_text[kSha256TextBytes];
    // Hashing the buffer again must give the same text, which shows that the live hash left in it
    // the very image it digested.
    ASSERT_EQ(replay_state_hash(&session_, buffer.data(), image_text), 1);
    EXPECT_STREQ(text, image_text);

    // The packaged write refuses a buffer shorter than its image.
    session_.descriptor.byte_size -= 1;
    // Only the size in the descriptor shrinks; the vector keeps its full length. The negative
    // result of the write ends up in the diagnostic. Status -8 is shared with the invalid bool
    // case, so the code string is what tells the two apart.
    EXPECT_EQ(replay_live_state_hash(&session_, buffer.data(), text), 0);
    EXPECT_EQ(receipt().status, -8);
    EXPECT_EQ(code(), "state_bytes_mismatch");
    EXPECT_EQ(diagnostic(), "replay state snapshot write returned -84752");
}

}  // namespace
}  // namespace replay_test
