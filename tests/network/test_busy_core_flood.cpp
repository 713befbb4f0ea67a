// A flood of requests that each need a connection thread (a file asked for
// with its digest as a query) never piles the room's threads up, however
// long it lasts, even when the room shares one busy core with loops that
// spin: a thread whose request is done is still on its way out until the
// system gives it time, and the room starts no thread for another request
// while one is. Counted as the threads the room names (its listener and its
// connection threads) fifty times a second of the flood, from the clients'
// own cores.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "crypto/sha256.h"
#include "support/flood.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The request slots of a room the C interface starts.
constexpr int kRequestSlots = 8;
// Besides the threads with slots, the room has only its listener.
constexpr int kMostRoomThreads = kRequestSlots + 1;
constexpr int kSpinners = 4;
constexpr int kFloodThreads = 48;
constexpr auto kFloodLength = 10s;
// Often enough to catch threads that pile up for a moment only.
constexpr auto kSampleEvery = 20ms;
// Far past what a quiet machine needs to answer a few requests.
constexpr auto kFlowWait = 60s;
// What every name the room gives its threads begins with, as the system
// keeps it (its first 15 characters).
const std::string kRoomThreadName = "talvex-network-";

// The threads of this process whose names the room gave them.
int room_threads() {
    int count = 0;
    DIR *tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    while (dirent *task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        // A thread that ended since the directory was read has no name left.
        if (std::getline(comm, name) && name.rfind(kRoomThreadName, 0) == 0) ++count;
    }
    closedir(tasks);
    return count;
}

cpu_set_t thread_affinity() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    pthread_getaffinity_np(pthread_self(), sizeof cores, &cores);
    return cores;
}

void set_thread_affinity(const cpu_set_t &cores) {
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof cores, &cores), 0);
}

// Loops that take all the time a core gives them until they are stopped.
class Spinners {
public:
    explicit Spinners(int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                while (on_.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~Spinners() {
        on_ = false;
        for (std::thread &thread : threads_) thread.join();
    }
    Spinners(const Spinners &) = delete;
    Spinners &operator=(const Spinners &) = delete;

private:
    std::atomic<bool> on_{true};
    std::vector<std::thread> threads_;
};

std::string hashed_file_request() {
    const std::string app = fixture_file("app.js");
    return get_request("/app.js?hash=" +
                       talvex::net::sha256_hex(reinterpret_cast<const uint8_t *>(app.data()), app.size()));
}

void fetch(uint16_t port, const std::string &request) {
    TcpClient client(port);
    client.send_text(request);
    client.read_to_end(TcpClient::kAnswerWait);
}

}  // namespace

TEST(BusyCoreFlood, TheRoomNeverHoldsMoreThreadsThanItsSlotsAndAFew) {
    const cpu_set_t all_cores = thread_affinity();
    int room_core = -1;
    for (int core = 0; core < CPU_SETSIZE && room_core < 0; ++core) {
        if (CPU_ISSET(core, &all_cores)) room_core = core;
    }
    ASSERT_GE(room_core, 0);
    cpu_set_t one_core;
    CPU_ZERO(&one_core);
    CPU_SET(room_core, &one_core);
    // The other cores, for the clients and the counting; on a machine of one
    // core they share it with the room.
    cpu_set_t other_cores = all_cores;
    CPU_CLR(room_core, &other_cores);
    if (CPU_COUNT(&other_cores) == 0) other_cores = all_cores;

    // The room's listener, and every connection thread it starts, run on the
    // one core, beside the spinning loops.
    set_thread_affinity(one_core);
    Room room;
    Spinners spinners(kSpinners);
    set_thread_affinity(other_cores);
    ASSERT_NE(room.handle(), nullptr);
    const std::string query = hashed_file_request();

    int most = room_threads();
    int answered = 0;
    {
        Flood flood(room.port(), [&query](uint16_t port) { fetch(port, query); }, kFloodThreads);
        const auto flow_deadline = Clock::now() + kFlowWait;
        while (flood.answered() == 0 && Clock::now() < flow_deadline) std::this_thread::sleep_for(10ms);
        ASSERT_GT(flood.answered(), 0) << "the flood did not flow";
        const auto end = Clock::now() + kFloodLength;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(kSampleEvery);
            most = std::max(most, room_threads());
        }
        answered = flood.answered();
    }
    room.stop();
    set_thread_affinity(all_cores);

    EXPECT_LE(most, kMostRoomThreads) << "the room held " << most << " threads at once during a flood of "
                                      << answered << " answers";
    EXPECT_EQ(room_threads(), 0) << "the stopped room left threads behind";
}
