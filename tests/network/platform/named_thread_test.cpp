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

// The C library may hand a new thread the cached stack of a finished one
// when that is at most four times the size asked for, so the stack is at
// least the requested size. Twice the default tells it from the default.
TEST(NamedThread, RunsOnAtLeastTheRequestedStackSize) {
    pthread_attr_t defaults;
    size_t default_stack = 0;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    pthread_attr_getstacksize(&defaults, &default_stack);
    pthread_attr_destroy(&defaults);
    ASSERT_GT(default_stack, 0u);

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
        2 * default_stack));
    thread.join();
    EXPECT_GE(stack, 2 * default_stack);
}
