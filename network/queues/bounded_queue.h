// A bounded first-in-first-out queue that never waits: a full queue refuses,
// an empty one gives nothing. Either end may close it, after which offers are
// refused as closed; entries already queued can still be taken.
#ifndef TALVEX_NETWORK_QUEUES_BOUNDED_QUEUE_H
#define TALVEX_NETWORK_QUEUES_BOUNDED_QUEUE_H

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace talvex::net {

enum class Offer { accepted, full, closed };

template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(size_t capacity) : capacity_(capacity) {}

    // On `full` or `closed` the value is left with the caller.
    Offer offer(T &value) {
        bool first = false;
        return offer(value, first);
    }

    // As above, and sets `first` when the value went into an empty queue. A
    // consumer that clears its wake-up before taking until the queue is empty
    // needs waking only for such a value: one offered behind others is taken
    // by the pass that takes them.
    Offer offer(T &value, bool &first) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return Offer::closed;
        if (entries_.size() >= capacity_) return Offer::full;
        first = entries_.empty();
        entries_.push_back(std::move(value));
        return Offer::accepted;
    }

    std::optional<T> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.empty()) return std::nullopt;
        T value = std::move(entries_.front());
        entries_.pop_front();
        return value;
    }

    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }

    // Closes and hands back everything still queued, oldest first.
    std::deque<T> close_and_drain() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        return std::exchange(entries_, {});
    }

    bool closed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

    size_t capacity() const { return capacity_; }

private:
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<T> entries_;
    bool closed_ = false;
};

}  // namespace talvex::net

#endif
