// The resume table on its own: which credential gives its place to a new
// one when all eight places are taken.
#include <gtest/gtest.h>

#include "connection/resume_table.h"

using namespace talvex::net;

namespace {

ResumeCredential credential(uint8_t n) {
    ResumeCredential bytes{};
    bytes[15] = n;
    return bytes;
}

}  // namespace

TEST(ResumeTable, ANewCredentialTakesThePlaceOfTheOneThatEndedLongestAgo) {
    HostConfig config;
    config.room_secret.assign(32, 7);
    std::unique_ptr<HostRecord> host = make_host_record(config);
    host->state->stop_flag = true;
    RoomServerState &state = *host->state;

    uint32_t ids[9] = {};
    for (uint8_t n = 1; n <= 8; ++n) {
        std::optional<uint32_t> id = claim_resume_credential(state, credential(n));
        ASSERT_TRUE(id);
        ids[n] = *id;
    }
    // Every place held by a session or handshake: a new credential waits.
    EXPECT_FALSE(claim_resume_credential(state, credential(9)));

    release_resume_credential(state, ids[5]);
    release_resume_credential(state, ids[2]);
    std::optional<uint32_t> ninth = claim_resume_credential(state, credential(9));
    ASSERT_TRUE(ninth);
    for (uint32_t id : ids) EXPECT_NE(*ninth, id);

    // Credential 5 was forgotten: back, it is new and takes credential 2's
    // place, the last free one.
    std::optional<uint32_t> fifth_again = claim_resume_credential(state, credential(5));
    ASSERT_TRUE(fifth_again);
    EXPECT_NE(*fifth_again, ids[5]);
    EXPECT_FALSE(claim_resume_credential(state, credential(2)));

    // A remembered credential keeps its id.
    release_resume_credential(state, ids[7]);
    EXPECT_EQ(claim_resume_credential(state, credential(7)), ids[7]);
}
