#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "platform/named_thread.h"

using talvex::net::NamedThread;

TEST(NamedThread, KeepsTheWholeNameAndGivesTheSystemFifteenCharacters) {
    NamedThread thread;
    std::string seen;
    ASSERT_TRUE(thread.start("talvex-network-connection-12", [&seen] {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        seen = name;
    }));
    thread.join();
    EXPECT_EQ(thread.name(), "talvex-network-connection-12");
    EXPECT_EQ(seen, "talvex-network-");
    EXPECT_TRUE(thread.finished());
    EXPECT_FALSE(thread.running());
}
