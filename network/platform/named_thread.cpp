// Starting, naming and joining a thread that carries its full name, on pthreads
// (named_thread.h).
#include "platform/named_thread.h"

#include <utility>

#include "platform/fault.h"

namespace talvex::net {

namespace {

// What the new thread needs; it owns this and frees it.
struct ThreadStart {
    std::string system_name;
    std::function<void()> body;
    std::shared_ptr<std::atomic<bool>> finished;
};

void *run_thread(void *argument) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart *>(argument));
    pthread_setname_np(pthread_self(), start->system_name.c_str());
    try {
        start->body();
    } catch (...) {
        fatal_fault();
    }
    start->finished->store(true, std::memory_order_release);
    return nullptr;
}

}  // namespace

NamedThread::NamedThread(NamedThread &&other) noexcept
    : name_(std::move(other.name_)),
      thread_(other.thread_),
      joinable_(std::exchange(other.joinable_, false)),
      finished_(std::move(other.finished_)) {}

NamedThread &NamedThread::operator=(NamedThread &&other) noexcept {
    if (this != &other) {
        if (joinable_) fatal_fault();  // would lose a running thread
        name_ = std::move(other.name_);
        thread_ = other.thread_;
        joinable_ = std::exchange(other.joinable_, false);
        finished_ = std::move(other.finished_);
    }
    return *this;
}

NamedThread::~NamedThread() {
    // A thread nobody waits for would outlive what it uses.
    if (joinable_) fatal_fault();
}

bool NamedThread::start(std::string name, std::function<void()> body, size_t stack_size) {
    name_ = std::move(name);
    finished_ = std::make_shared<std::atomic<bool>>(false);
    auto start =
        std::make_unique<ThreadStart>(ThreadStart{name_.substr(0, kSystemNameLimit), std::move(body), finished_});

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool ok = stack_size == 0 || pthread_attr_setstacksize(&attributes, stack_size) == 0;
    ok = ok && pthread_create(&thread_, &attributes, run_thread, start.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (!ok) return false;
    start.release();  // the thread owns it now
    joinable_ = true;
    return true;
}

void NamedThread::join() {
    if (!joinable_) return;
    pthread_join(thread_, nullptr);
    joinable_ = false;
}

bool NamedThread::try_join() {
    if (!joinable_) return true;
    // A body that has returned leaves its thread only a moment more to run;
    // the system's non-blocking join tells whether that moment has passed.
    if (!finished() || pthread_tryjoin_np(thread_, nullptr) != 0) return false;
    joinable_ = false;
    return true;
}

}  // namespace talvex::net
