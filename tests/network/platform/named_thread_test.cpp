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

TEST(NamedThread, RunsOnTheRequestedStackSize) {
    NamedThread thread;
    size_t stack = 0;
    ASSERT_TRUE(thread.start(
        "sized",
        [&stack] {
            pthread_attr_t attributes;
            pthread_getattr_np(pthread_self(), &attributes);
            pthread_attr_getstacksize(&attributes, &stack);
            pthread_attr_destroy(&attributes);
        },
        2u * 1024 * 1024));
    thread.join();
    EXPECT_EQ(stack, 2u * 1024 * 1024);
}
