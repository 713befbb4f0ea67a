// SHA-256 against published digests, absorbed whole and in pieces, and the
// input-usage digest: the worked streams, the packaged lanes, a recording's
// lanes whatever the order of their members, and a packaged digest that
// disagrees with its lanes.
#include <cstring>
#include <string>
#include <vector>

#include "document_builder.h"
#include "guest/snapshot/state_snapshot.h"
#include "replay_fixture.h"
#include "runtime/replay/input_usage.h"
#include "runtime/replay/sha256.h"

namespace replay_test {
namespace {

// The digest text of `message` absorbed in pieces of `piece` bytes (0: whole).
std::string digest_of(const std::string &message, size_t piece) {
    Sha256Context context;
    sha256_init(&context);
    // Whole means one piece longer than the message, so the loop runs once and the minimum below
    // cuts it to the real length. The added 1 keeps the step above zero for an empty message,
    // which then skips the loop and is hashed with no update call at all.
    if (piece == 0) piece = message.size() + 1;
    for (size_t at = 0; at < message.size(); at += piece) {
        // The last piece may be short: 56 bytes in pieces of 3 make 18 full pieces and one of 2.
        sha256_update(&context, message.data() + at, std::min(piece, message.size() - at));
    }
    uint8_t digest[kSha256Bytes];
    sha256_final(&context, digest);
    char text[kSha256TextBytes];
    sha256_to_hex(digest, text);
    return text;
}

// Each message must give the same digest however it is cut, which exercises the bytes the context
// carries from one update to the next.
TEST(Sha256, PublishedDigestsInAnyPieces) {
    struct Case {
        std::string message;
        const char *digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 55 bytes complete in one final block, 56 need a second.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case &c : cases) {
        // Sizes 63, 64 and 65 lie around the 64-byte block: 63 leaves a block one byte short, 64
        // fills it exactly and 65 carries one byte over. Only the million-byte message is long
        // enough to be split by them; the shorter ones arrive in one piece.
        for (size_t piece : {0, 1, 3, 63, 64, 65}) {
            // Skips a million one-byte updates; the shorter messages cover that piece size.
            if (piece == 1 && c.message.size() > 1000) continue;
            EXPECT_EQ(digest_of(c.message, piece), c.digest) << c.message.size() << " in pieces of " << piece;
        }
    }
}

TEST(Sha256, U64EntersLeastSignificantByteFirst) {
    Sha256Context context;
    sha256_init(&context);
    // The bytes absorbed are 08 07 06 05 04 03 02 01, whatever the byte order of the host.
    sha256_update_u64(&context, 0x0102030405060708ull);
    EXPECT_EQ(sha256_byte_count(&context), 8u);
    uint8_t digest[kSha256Bytes];
    sha256_final(&context, digest);
    char text[kSha256TextBytes];
    sha256_to_hex(digest, text);
    EXPECT_STREQ(text, "380b980886b7a3e726b5c2776160d7842b8f139eaea1e6acf7442cdf890e6287");
}

TEST(InputUsage, WorkedStreamsAndThePackagedLanes) {
    char text[kSha256TextBytes];
    // No lanes is valid input, with null arrays allowed at count 0. The result differs from the
    // digest of an empty message, so the stream has content even without lanes.
    input_usage_digest(nullptr, 0, nullptr, 0, text);
    EXPECT_STREQ(text, "07275c15c0a2b2d0976f6b0e577f6024de67a1c7f053021ca05bd23641dca175");
    const ObservedLane time_ms = {0, 0, "time_ms", "i32"};
    input_usage_digest(&time_ms, 1, nullptr, 0, text);
    EXPECT_STREQ(text, "63294614d3ccbe1c86064d8fa9461a4fdc313069b71db9f67961ddfa850d2357");
    input_usage_digest(packaged_observed_i32.data(), kObservedI32Lanes, packaged_observed_f32.data(), kObservedF32Lanes,
                       text);
    EXPECT_STREQ(text, "0f614246d993b489482e2e1cbb052d57b14fd515f94e6b924b9705b58eb301db");
    // The literal above pins the computed value; this ties the packaged identity to the same
    // lanes.
    EXPECT_STREQ(text, packaged_identity.input_usage_sha256);
}

using InputUsageCheck = SessionTest;

TEST_F(InputUsageCheck, MemberOrderInsideALaneDoesNotEnterTheDigest) {
    const std::string expected = "63294614d3ccbe1c86064d8fa9461a4fdc313069b71db9f67961ddfa850d2357";
    for (const char *lane : {R"({"slot":0,"index":0,"path":"time_ms","family":"i32"})",
                             R"({"family":"i32","path":"time_ms","index":0,"slot":0})"}) {
        Json compatibility = parse(std::string(R"({"observed_i32":[)") + lane + R"(],"observed_f32":[]})");
        ASSERT_TRUE(compatibility);
        EXPECT_EQ(replay_check_input_usage(&session_, compatibility.get(), expected.c_str()), 1) << lane;
    }
    // Empty lists give the digest of the no-lanes stream, and the diagnostic reports that computed
    // digest, not the expected one.
    Json compatibility = parse(R"({"observed_i32":[],"observed_f32":[]})");
    EXPECT_EQ(replay_check_input_usage(&session_, compatibility.get(), expected.c_str()), 0);
    EXPECT_EQ(receipt().status, -2);
    EXPECT_EQ(code(), "invalid_input_usage_hash");
    EXPECT_EQ(diagnostic(),
              "replay input_usage_sha256 does not match descriptors: got "
              "07275c15c0a2b2d0976f6b0e577f6024de67a1c7f053021ca05bd23641dca175");
}

TEST_F(InputUsageCheck, APackagedDigestThatDisagreesWithItsLanesRefusesEveryRecording) {
    PackagedIdentity identity = packaged_identity;
    // Only the digest is altered, and the same identity both builds the document and is passed to
    // the load. The refusal therefore comes from recomputing the digest over the lanes, whose true
    // value appears in the diagnostic.
    identity.input_usage_sha256 = "1111111111111111111111111111111111111111111111111111111111111111";
    std::vector<uint8_t> bytes = bytes_of(default_document_text(&identity, &packaged_state_descriptor));
    EXPECT_EQ(replay_load(&session_, bytes.data(), bytes.size(), &identity, &packaged_state_descriptor), -2);
    EXPECT_EQ(code(), "invalid_input_usage_hash");
    EXPECT_EQ(diagnostic(),
              std::string("replay input_usage_sha256 does not match descriptors: got ") + kPackagedInputUsageSha256);
}

}  // namespace
}  // namespace replay_test
