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

// A room's state with no server running, for its resume table alone.
class ResumeCredentialTable : public ::testing::Test {
protected:
    void SetUp() override {
        HostConfig config;
        config.room_secret.assign(32, 7);
        host = make_host_record(config);
        host->state->stop_flag = true;
    }
    std::unique_ptr<HostRecord> host;
};

}  // namespace

TEST_F(ResumeCredentialTable, ANewCredentialTakesThePlaceOfTheOneThatEndedLongestAgo) {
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

// Seven phones, one gone with its seat held for it; a newcomer comes and goes
// without a seat; a second newcomer arrives. The credential forgotten to make
// room must be the first newcomer's, which the room said it no longer needs,
// not the one whose seat is held: that phone comes back with its own id.
TEST_F(ResumeCredentialTable, ACredentialTheRoomGaveUpGoesBeforeOneWhoseSeatIsHeld) {
    RoomServerState &state = *host->state;

    uint32_t phones[8] = {};
    for (uint8_t n = 1; n <= 7; ++n) phones[n] = claim_resume_credential(state, credential(n)).value_or(0);
    release_resume_credential(state, phones[3]);  // seat held for phone 3
    std::optional<uint32_t> newcomer = claim_resume_credential(state, credential(20));
    ASSERT_TRUE(newcomer);
    release_resume_credential(state, *newcomer);  // left before it was seated
    EXPECT_TRUE(forget_resume_credential(state, *newcomer));

    std::optional<uint32_t> second = claim_resume_credential(state, credential(21));
    ASSERT_TRUE(second);
    EXPECT_EQ(claim_resume_credential(state, credential(3)), phones[3]);

    // Held by a session, or unknown: kept (nothing to forget).
    EXPECT_FALSE(forget_resume_credential(state, *second));
    EXPECT_FALSE(forget_resume_credential(state, 9999));
    release_resume_credential(state, *second);
    EXPECT_EQ(claim_resume_credential(state, credential(21)), second);
}
