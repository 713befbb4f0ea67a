#include "runtime/test_hurry.h"

#include <SDL3/SDL.h>
#include <signal.h>

#include <atomic>
#include <cstring>

namespace {

// One request never asks for more than an hour of ticks, so the sum of a
// test's requests stays far from wrapping round.
constexpr uint32_t kMostTicksAsked = 60u * 60u * 60u;

std::atomic<uint32_t> g_pending{0};
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the signal handler adds to it");

// Only a queued signal carries a number: a plain kill() of SIGUSR1 asks for
// nothing.
void on_hurry_signal(int, siginfo_t *info, void *) {
    if (info == nullptr || info->si_code != SI_QUEUE || info->si_value.sival_int <= 0) return;
    test_hurry_add(static_cast<uint32_t>(info->si_value.sival_int));
}

}  // namespace

bool test_hurry_configure(void) {
    const char *value = SDL_getenv(kTestHurryVariable);
    if (value == nullptr || strcmp(value, "1") != 0) return false;
    struct sigaction action = {};
    action.sa_sigaction = on_hurry_signal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGUSR1, &action, nullptr) != 0) {
        SDL_Log("Talvex test hurry could not take SIGUSR1");
        return false;
    }
    SDL_Log("Talvex test hurry on: SIGUSR1 runs queued ticks ahead, %u a frame", kHurryTicksPerFrame);
    return true;
}

uint32_t test_hurry_pending(void) {
    return g_pending.load();
}

uint32_t test_hurry_take(void) {
    uint32_t pending = g_pending.load();
    uint32_t take = 0;
    do {
        take = pending < kHurryTicksPerFrame ? pending : kHurryTicksPerFrame;
    } while (take > 0 && !g_pending.compare_exchange_weak(pending, pending - take));
    return take;
}

void test_hurry_add(uint32_t ticks) {
    g_pending.fetch_add(ticks < kMostTicksAsked ? ticks : kMostTicksAsked);
}
