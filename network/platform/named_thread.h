// A std::thread that carries its full name. Linux limits a thread's name to
// 15 characters, so the operating system sees only the first 15; the library's
// own record keeps the name whole.
#ifndef TALVEX_NETWORK_PLATFORM_NAMED_THREAD_H
#define TALVEX_NETWORK_PLATFORM_NAMED_THREAD_H

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace talvex::net {

class NamedThread {
public:
    NamedThread() = default;
    NamedThread(NamedThread &&) = default;
    NamedThread &operator=(NamedThread &&) = default;
    ~NamedThread();

    // Starts `body` on a new thread named `name`. Returns false (and starts
    // nothing) when the system cannot create the thread.
    bool start(std::string name, std::function<void()> body);

    // Waits for the thread to end; does nothing when none was started.
    void join();

    bool running() const { return thread_.joinable(); }
    // True once the thread's body has returned (it may still need a join).
    bool finished() const { return finished_ && finished_->load(std::memory_order_acquire); }
    const std::string &name() const { return name_; }

    static constexpr size_t kSystemNameLimit = 15;

private:
    std::string name_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> finished_;
};

}  // namespace talvex::net

#endif
