#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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

// The listener joins its ended threads on every pass and must never wait on
// one still running: try_join leaves a running thread alone, and joins it
// once it has ended.
TEST(NamedThread, TryJoinLeavesARunningThreadAndJoinsAnEndedOne) {
    std::atomic<bool> may_end{false};
    NamedThread thread;
    ASSERT_TRUE(thread.start("held", [&may_end] {
        while (!may_end.load()) std::this_thread::yield();
    }));
    EXPECT_FALSE(thread.try_join());
    EXPECT_TRUE(thread.running());

    may_end = true;
    // The thread takes a moment more to end after its body returns; the
    // deadline only bounds a failing run on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool joined = false;
    while (!(joined = thread.try_join()) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(joined);
    EXPECT_FALSE(thread.running());
    EXPECT_TRUE(thread.try_join()) << "nothing is left to join";
}
