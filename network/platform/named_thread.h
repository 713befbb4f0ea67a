// A thread that carries its full name. Linux limits a thread's name to 15
// characters, so the operating system sees only the first 15; the library's
// own record keeps the name whole. Built on pthreads so a thread can be
// given its own stack size.
#ifndef TALVEX_NETWORK_PLATFORM_NAMED_THREAD_H
#define TALVEX_NETWORK_PLATFORM_NAMED_THREAD_H

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace talvex::net {

class NamedThread {
public:
    NamedThread() = default;
    NamedThread(NamedThread &&other) noexcept;
    NamedThread &operator=(NamedThread &&other) noexcept;
    NamedThread(const NamedThread &) = delete;
    NamedThread &operator=(const NamedThread &) = delete;
    ~NamedThread();

    // Starts `body` on a new thread named `name`, with a stack of
    // `stack_size` bytes (0: the system's default). Returns false, having
    // started nothing, when the system cannot create the thread.
    bool start(std::string name, std::function<void()> body, size_t stack_size = 0);

    // Waits for the thread to end; does nothing when none was started.
    void join();

    // Joins the thread only if it has ended, never waiting for it; true when
    // no thread is left to join.
    bool try_join();

    bool running() const { return joinable_; }
    // True once the thread's body has returned (it may still need a join).
    bool finished() const { return finished_ && finished_->load(std::memory_order_acquire); }
    const std::string &name() const { return name_; }

    static constexpr size_t kSystemNameLimit = 15;

private:
    std::string name_;
    pthread_t thread_{};
    bool joinable_ = false;
    std::shared_ptr<std::atomic<bool>> finished_;
};

}  // namespace talvex::net

#endif
