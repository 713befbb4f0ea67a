/*
 * Pins down the C interface with no room running: the event's byte layout, the version and seed
 * calls, and the results for null or out-of-range arguments.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "talvex_network.h"

TEST(CInterface, HostEventLayout) {
    // 65548 less the 12 bytes ahead of data leaves 65536.
    EXPECT_EQ(sizeof(HostEvent), 65548u);
    EXPECT_EQ(offsetof(HostEvent, kind), 0u);
    EXPECT_EQ(offsetof(HostEvent, connection_id), 4u);
    EXPECT_EQ(offsetof(HostEvent, length), 8u);
    EXPECT_EQ(offsetof(HostEvent, data), 12u);
}

TEST(CInterface, VersionReleaseAndSeed) {
    EXPECT_EQ(talvex_network_abi_version(), 1);
    EXPECT_EQ(talvex_network_client_abi_version(), 1);
    EXPECT_EQ(talvex_network_supported(), 1);
    const char *release = talvex_network_release_id();
    EXPECT_STREQ(release, "talvex_network-0.1");
    // Compares addresses, not text: a second call must return the same string, not a fresh copy.
    EXPECT_EQ(release, talvex_network_release_id());
    bool differ = false;
    int32_t first = talvex_network_random_seed();
    for (int i = 0; i < 2000; ++i) {
        int32_t seed = talvex_network_random_seed();
        ASSERT_GE(seed, 1);
        // Repeats are allowed; one seed unlike the first is enough.
        differ = differ || seed != first;
    }
    EXPECT_TRUE(differ);
}

TEST(CInterface, NullAndRangeArguments) {
    uint16_t port = 0;
    const uint8_t byte = 0;
    EXPECT_EQ(talvex_network_host_start(0, nullptr, 10, &port), nullptr);
    EXPECT_EQ(talvex_network_host_start(0, &byte, 0, &port), nullptr);  // too short to be a bundle
    EXPECT_EQ(talvex_network_host_start(0, &byte, 1, nullptr), nullptr);
    EXPECT_EQ(talvex_network_host_start(0, &byte, 33555457, &port), nullptr);  // refused before any read
    // Still its starting value, so no refused start left a port number behind.
    EXPECT_EQ(port, 0);

    HostEvent *event = new HostEvent;
    EXPECT_EQ(talvex_network_host_poll(nullptr, event), -1);
    delete event;
    EXPECT_EQ(talvex_network_host_send(nullptr, 1, &byte, 1), -1);
    EXPECT_EQ(talvex_network_host_status(nullptr), -1);
    // A null handle gives 0 here and for the overflow count, not -1.
    EXPECT_EQ(talvex_network_host_port(nullptr), 0);
    EXPECT_EQ(talvex_network_host_overflow_count(nullptr), 0u);
    char buf[8];
    size_t len = 0;
    EXPECT_EQ(talvex_network_host_copy_join_card(nullptr, buf, sizeof buf, &len), -1);
    EXPECT_EQ(talvex_network_host_copy_join_url(nullptr, buf, sizeof buf, &len), -1);
    // Passes by returning. Room relies on this: after an explicit stop(), its destructor stops a
    // null handle.
    talvex_network_host_stop(nullptr);
}
