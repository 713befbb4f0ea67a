/*
 * Holds every thread of a running program to one core and starts spinning threads on that same
 * core to compete with it. The core is the lowest one this process may itself use. On failure the
 * constructor leaves a text in error_ and starts no spinner; otherwise the spinners run until the
 * destructor raises stop_ and joins them.
 */
#include "busy_core.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <cstdlib>

namespace talvex::desktop {
namespace {

// At equal priority, one busy thread of the program gets about a third of the core beside these
// two.
constexpr int kSpinners = 2;

// The first core this process may run on, or -1.
int first_allowed_core(void) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &allowed)) return core;
    }
    return -1;
}

// Holds every thread of the process to `core`; false when none was held.
bool hold_threads_to(pid_t program, int core) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    const std::string tasks = "/proc/" + std::to_string(program) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr) return false;
    int held = 0;
    while (dirent *entry = readdir(dir)) {
        pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
        // The "." and ".." entries parse to 0 and are skipped; the others are named by thread id.
        if (thread > 0 && sched_setaffinity(thread, sizeof one, &one) == 0) held += 1;
    }
    closedir(dir);
    return held > 0;
}

}  // namespace

BusyCore::BusyCore(pid_t program) {
    const int core = first_allowed_core();
    if (core < 0 || program <= 0 || !hold_threads_to(program, core)) {
        error_ = "could not hold the program to one core";
        return;
    }
    for (int n = 0; n < kSpinners; ++n) {
        spinners_.emplace_back([this, core] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            volatile unsigned long turns = 0;
            while (!stop_.load(std::memory_order_relaxed)) turns = turns + 1;
        });
    }
    busy_ = true;
}

BusyCore::~BusyCore() {
    // Must come before the joins, since a spinner leaves its loop only on this flag.
    stop_.store(true);
    for (std::thread &spinner : spinners_) spinner.join();
}

}  // namespace talvex::desktop
