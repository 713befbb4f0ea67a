// A bounded first-in-first-out queue that many owners share and that never
// waits. Each entry is offered for an owner with its size in bytes, and an
// offer may cap how many places and bytes that owner holds, so one busy
// owner cannot crowd out the others. Once closed it refuses every offer;
// entries already queued can still be taken.
#ifndef TALVEX_NETWORK_QUEUES_SHARED_QUEUE_H
#define TALVEX_NETWORK_QUEUES_SHARED_QUEUE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "queues/bounded_queue.h"

namespace talvex::net {

// What one offer may fill: the queue's places, and the places and bytes
// the entry's owner may hold (unlimited unless set).
struct ShareLimits {
    size_t places;
    size_t owner_places = std::numeric_limits<size_t>::max();
    size_t owner_bytes = std::numeric_limits<size_t>::max();
};

template <typename T>
class SharedQueue {
public:
    explicit SharedQueue(size_t capacity) : capacity_(capacity) {}

    // Full when the queue holds `limits.places` entries (its capacity being
    // the hard limit) or when the owner would go past its share. On `full`
    // or `closed` the value is left with the caller.
    Offer offer(T &value, uint32_t owner, size_t bytes, const ShareLimits &limits) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return Offer::closed;
        if (entries_.size() >= limits.places || entries_.size() >= capacity_) return Offer::full;
        Held &held = held_[owner];
        if (held.places >= limits.owner_places || bytes > limits.owner_bytes - held.bytes) {
            if (held.places == 0) held_.erase(owner);
            return Offer::full;
        }
        held.places += 1;
        held.bytes += bytes;
        entries_.push_back(Entry{owner, bytes, std::move(value)});
        return Offer::accepted;
    }

    std::optional<T> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.empty()) return std::nullopt;
        Entry entry = std::move(entries_.front());
        entries_.pop_front();
        auto held = held_.find(entry.owner);
        held->second.places -= 1;
        held->second.bytes -= entry.bytes;
        if (held->second.places == 0) held_.erase(held);
        return std::move(entry.value);
    }

    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }

private:
    struct Entry {
        uint32_t owner;
        size_t bytes;
        T value;
    };
    struct Held {
        size_t places = 0;
        size_t bytes = 0;
    };

    const size_t capacity_;
    std::mutex mutex_;
    std::deque<Entry> entries_;
    std::unordered_map<uint32_t, Held> held_;  // only owners with entries queued
    bool closed_ = false;
};

}  // namespace talvex::net

#endif
