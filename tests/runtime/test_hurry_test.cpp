// The desktop tests' hurry of the game clock: off without its variable,
// and with it a queued SIGUSR1 asks for ticks that frames take at most
// kHurryTicksPerFrame at a time.
#include "runtime/test_hurry.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include "runtime_fixture.h"

namespace talvex::test {
namespace {

// SIGUSR1's action as it was before a test, put back after it.
class TestHurry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sigaction(SIGUSR1, nullptr, &saved_), 0); }
    void TearDown() override {
        while (test_hurry_take() > 0) {
        }
        sigaction(SIGUSR1, &saved_, nullptr);
    }
    static bool default_action() {
        struct sigaction now = {};
        return sigaction(SIGUSR1, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
    }
    // Queued to this thread, so the handler has run when it returns.
    static void queue(int ticks) {
        sigval value = {};
        value.sival_int = ticks;
        ASSERT_EQ(pthread_sigqueue(pthread_self(), SIGUSR1, value), 0);
    }

    SdlEnv variable_{kTestHurryVariable};
    struct sigaction saved_ = {};
};

TEST_F(TestHurry, OffUnlessTheVariableSaysOne) {
    for (const char *value : {"", "0", "yes", "10"}) {
        variable_.set(value);
        EXPECT_FALSE(test_hurry_configure()) << value;
        EXPECT_TRUE(default_action()) << value;
    }
    variable_.unset();
    EXPECT_FALSE(test_hurry_configure());
    EXPECT_TRUE(default_action());
    EXPECT_EQ(test_hurry_take(), 0u);
}

TEST_F(TestHurry, AQueuedSignalAsksForItsTicksAPlainOneForNone) {
    variable_.set("1");
    ASSERT_TRUE(test_hurry_configure());
    EXPECT_FALSE(default_action());
    const int most = static_cast<int>(kHurryTicksPerFrame);
    ASSERT_NO_FATAL_FAILURE(queue(2 * most));
    ASSERT_EQ(pthread_kill(pthread_self(), SIGUSR1), 0);  // no number: nothing asked, and the run goes on
    ASSERT_NO_FATAL_FAILURE(queue(0));
    ASSERT_NO_FATAL_FAILURE(queue(-5));
    EXPECT_EQ(test_hurry_pending(), 2u * kHurryTicksPerFrame);
    ASSERT_NO_FATAL_FAILURE(queue(12));
    // Frames take them kHurryTicksPerFrame at a time.
    EXPECT_EQ(test_hurry_take(), kHurryTicksPerFrame);
    EXPECT_EQ(test_hurry_take(), kHurryTicksPerFrame);
    EXPECT_EQ(test_hurry_take(), 12u);
    EXPECT_EQ(test_hurry_take(), 0u);
    EXPECT_EQ(test_hurry_pending(), 0u);
}

}  // namespace
}  // namespace talvex::test
