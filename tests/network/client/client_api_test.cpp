// The client functions' own rules: arguments, fresh state, checkpoint, and
// the outbound limits while no session can be made (a closed port).
#include <gtest/gtest.h>

#include <vector>

#include "client_support.h"

namespace {

using namespace talvex::test;

TEST(ClientApi, NullHandleGivesTheBadArgumentResult) {
    uint8_t byte = 0;
    talvex_network_client_destroy(nullptr);
    EXPECT_EQ(talvex_network_client_connect(nullptr), -1);
    EXPECT_EQ(talvex_network_client_disconnect(nullptr), -1);
    EXPECT_EQ(talvex_network_client_set_background(nullptr, 0), -1);
    EXPECT_EQ(talvex_network_client_send(nullptr, &byte, 1), -1);
    EXPECT_EQ(talvex_network_client_poll(nullptr, &byte, 1), -1);
    EXPECT_EQ(talvex_network_client_checkpoint(nullptr, 0, 0), -1);
    EXPECT_EQ(talvex_network_client_status(nullptr), -1);
    EXPECT_EQ(talvex_network_client_resume_seat(nullptr), -1);
    EXPECT_EQ(talvex_network_client_last_sequence(nullptr), -1);
    EXPECT_EQ(talvex_network_client_abi_version(), 1);
}

TEST(ClientApi, FreshClientIsIdleAndChecksItsArguments) {
    ClientPtr client = make_client(link_to(closed_port()));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(talvex_network_client_status(client.get()), 0);
    EXPECT_EQ(talvex_network_client_resume_seat(client.get()), -1);
    EXPECT_EQ(talvex_network_client_last_sequence(client.get()), 0);
    uint8_t buffer[8];
    EXPECT_EQ(talvex_network_client_poll(client.get(), buffer, sizeof buffer), 0);
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), 0);
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 1), -1);

    EXPECT_EQ(talvex_network_client_send(client.get(), nullptr, 1), -1);
    std::vector<uint8_t> too_big(TALVEX_NETWORK_MAX_MESSAGE + 1);
    EXPECT_EQ(talvex_network_client_send(client.get(), too_big.data(), too_big.size()), -1);
    EXPECT_EQ(talvex_network_client_send(client.get(), buffer, 1), -2);  // no connection requested
    EXPECT_EQ(talvex_network_client_set_background(client.get(), 2), -1);
    EXPECT_EQ(talvex_network_client_status(client.get()), 0);
}

TEST(ClientApi, CheckpointStoresSeatAndSequenceOrSetsTheLastError) {
    ClientPtr client = make_client(link_to(closed_port()));
    EXPECT_EQ(talvex_network_client_checkpoint(client.get(), 7, 123), 0);
    EXPECT_EQ(talvex_network_client_resume_seat(client.get()), 7);
    EXPECT_EQ(talvex_network_client_last_sequence(client.get()), 123);
    EXPECT_EQ(talvex_network_client_checkpoint(client.get(), -1, 0), 0);
    EXPECT_EQ(talvex_network_client_resume_seat(client.get()), -1);

    const std::pair<int32_t, int32_t> bad[] = {{8, 0}, {-2, 0}, {0, -1}};
    for (auto [seat, sequence] : bad) {
        EXPECT_EQ(talvex_network_client_checkpoint(client.get(), seat, sequence), -1);
        EXPECT_EQ(talvex_network_client_resume_seat(client.get()), -1);  // unchanged
        EXPECT_EQ(talvex_network_client_last_sequence(client.get()), 0);
        EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), -1);  // the last error
    }
    // Disconnect resets the last error, as connect does.
    EXPECT_EQ(talvex_network_client_disconnect(client.get()), 0);
    EXPECT_EQ(talvex_network_client_poll(client.get(), nullptr, 0), 0);
    talvex_network_client_checkpoint(client.get(), 8, 0);
    EXPECT_EQ(talvex_network_client_connect(client.get()), 0);
    EXPECT_NE(talvex_network_client_poll(client.get(), nullptr, 0), -1);
}

// With nothing listening every attempt fails, the ticket stays, and what was
// sent waits for a session that never comes.
class ClosedPortClient : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = make_client(link_to(closed_port()));
        ASSERT_EQ(talvex_network_client_connect(client_.get()), 0);
    }
    TalvexNetworkClient *client() { return client_.get(); }

    ClientPtr client_;
};

TEST_F(ClosedPortClient, ReportsConnectingAndTheFailedAttempt) {
    EXPECT_EQ(talvex_network_client_status(client()), 2);
    ASSERT_TRUE(wait_until([&] { return talvex_network_client_poll(client(), nullptr, 0) == -2; }));
    EXPECT_EQ(talvex_network_client_status(client()), 2);
    // connect again while connecting clears the error until the next failure
    EXPECT_EQ(talvex_network_client_connect(client()), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 2);
}

TEST_F(ClosedPortClient, The257thPendingMessageIsRefused) {
    // Once the worker has taken the connect command, the channel has room
    // for every message the outbound limit lets through.
    ASSERT_TRUE(wait_until([&] { return talvex_network_client_poll(client(), nullptr, 0) == -2; }));
    const uint8_t byte = 1;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(talvex_network_client_send(client(), &byte, 1), 0) << i;
    EXPECT_EQ(talvex_network_client_send(client(), &byte, 1), -3);
    EXPECT_EQ(talvex_network_client_send(client(), nullptr, 0), -3);

    // A disconnect drops the waiting messages and gives their share back.
    EXPECT_EQ(talvex_network_client_disconnect(client()), 0);
    EXPECT_EQ(talvex_network_client_send(client(), &byte, 1), -2);
    ASSERT_EQ(talvex_network_client_connect(client()), 0);
    ASSERT_TRUE(wait_until([&] { return talvex_network_client_send(client(), &byte, 1) == 0; }));
    int accepted = 1;
    auto deadline = Clock::now() + 5s;
    while (accepted < 256 && Clock::now() < deadline) {
        if (talvex_network_client_send(client(), &byte, 1) == 0) ++accepted;
    }
    EXPECT_EQ(accepted, 256);
    EXPECT_EQ(talvex_network_client_send(client(), &byte, 1), -3);
}

TEST_F(ClosedPortClient, PendingBytesAreBoundedAtOneMebibyte) {
    std::vector<uint8_t> big(TALVEX_NETWORK_MAX_MESSAGE, 7);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(talvex_network_client_send(client(), big.data(), big.size()), 0);
    ASSERT_EQ(talvex_network_client_send(client(), big.data(), 1), 0);  // 983,041 bytes pending
    EXPECT_EQ(talvex_network_client_send(client(), big.data(), big.size()), -3);
    EXPECT_EQ(talvex_network_client_send(client(), big.data(), big.size() - 1), 0);  // exactly 1 MiB
    EXPECT_EQ(talvex_network_client_send(client(), big.data(), 1), -3);
    EXPECT_EQ(talvex_network_client_send(client(), nullptr, 0), 0);  // an empty message adds no bytes
}

// The caller's own calls settle the status at once, whatever the worker is
// doing: an attempt starting or failing at the same moment never shows
// "connecting" after background entry or "idle" after a connect.
TEST(ClientApi, StatusFollowsTheCallersLastCallAtOnce) {
    for (int round = 0; round < 200; ++round) {
        ClientPtr client = make_client(link_to(closed_port()));
        ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
        ASSERT_EQ(talvex_network_client_set_background(client.get(), 1), 0);
        ASSERT_EQ(talvex_network_client_status(client.get()), 0) << "round " << round;
        ASSERT_EQ(talvex_network_client_set_background(client.get(), 0), 0);
        ASSERT_EQ(talvex_network_client_status(client.get()), 2) << "round " << round;
        ASSERT_EQ(talvex_network_client_disconnect(client.get()), 0);
        ASSERT_EQ(talvex_network_client_status(client.get()), 0) << "round " << round;
        ASSERT_EQ(talvex_network_client_connect(client.get()), 0);
        ASSERT_EQ(talvex_network_client_status(client.get()), 2) << "round " << round;
    }
}

TEST_F(ClosedPortClient, BackgroundModeHoldsNoConnectionAndRefusesSends) {
    const uint8_t byte = 1;
    ASSERT_EQ(talvex_network_client_set_background(client(), 1), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
    EXPECT_EQ(talvex_network_client_poll(client(), nullptr, 0), 0);
    EXPECT_EQ(talvex_network_client_send(client(), &byte, 1), -2);
    // A connect in background is remembered but changes nothing yet.
    EXPECT_EQ(talvex_network_client_connect(client()), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
    // Entering background twice does nothing more.
    EXPECT_EQ(talvex_network_client_set_background(client(), 1), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);

    ASSERT_EQ(talvex_network_client_set_background(client(), 0), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 2);
    EXPECT_EQ(talvex_network_client_send(client(), &byte, 1), 0);
    EXPECT_TRUE(wait_until([&] { return talvex_network_client_poll(client(), nullptr, 0) == -2; }));

    // Leaving background without a connection requested stays idle.
    ASSERT_EQ(talvex_network_client_disconnect(client()), 0);
    ASSERT_EQ(talvex_network_client_set_background(client(), 1), 0);
    ASSERT_EQ(talvex_network_client_set_background(client(), 0), 0);
    EXPECT_EQ(talvex_network_client_status(client()), 0);
}

}  // namespace
