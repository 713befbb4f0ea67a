// Requests from a device that has no business in the room, made from
// several threads at once, each asking again as soon as it is answered,
// until the flood ends.
#ifndef TALVEX_TESTS_NETWORK_FLOOD_H
#define TALVEX_TESTS_NETWORK_FLOOD_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace talvex::test {

class Flood {
public:
    Flood(uint16_t port, std::function<void(uint16_t)> request, int thread_count) {
        for (int i = 0; i < thread_count; ++i) {
            threads_.emplace_back([this, port, request] {
                while (on_) {
                    request(port);
                    ++answered_;
                }
            });
        }
    }
    ~Flood() { stop(); }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    // Ends the flood once each thread's request in flight is answered.
    void stop() {
        on_ = false;
        for (std::thread &thread : threads_) thread.join();
        threads_.clear();
    }

    int answered() const { return answered_; }

private:
    std::atomic<bool> on_{true};
    std::atomic<int> answered_{0};
    std::vector<std::thread> threads_;
};

}  // namespace talvex::test

#endif
