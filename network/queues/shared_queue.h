// A bounded first-in-first-out queue that many owners share and that never
// waits. Each entry is offered for an owner with its size in bytes, and an
// offer may give that owner a share of places and bytes. An owner may go past
// its share only while no other owner is live (marked so, holding entries or
// not): one busy owner cannot crowd out the others or keep their entries
// waiting long behind its own, yet an owner alone may use the whole queue.
// Once closed it refuses every offer; entries already queued can still be
// taken.
#ifndef TALVEX_NETWORK_QUEUES_SHARED_QUEUE_H
#define TALVEX_NETWORK_QUEUES_SHARED_QUEUE_H

#include <algorithm>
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

// What one offer may fill: the queue's places, and the share of places and
// bytes each owner may hold as its own while other owners are live
// (unlimited unless set).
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
    // the hard limit), or when the owner would go past its share while
    // another owner is live. On `full` or `closed` the value is left with the
    // caller.
    Offer offer(T &value, uint32_t owner, size_t bytes, const ShareLimits &limits) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return Offer::closed;
        size_t places = std::min(limits.places, capacity_);
        if (entries_.size() >= places) return Offer::full;
        Held &held = held_[owner];
        if (!within_share(held, bytes, limits) && another_is_live(owner)) {
            forget_if_idle(owner);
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
        forget_if_idle(entry.owner);
        return std::move(entry.value);
    }

    // While an owner is live, every other owner keeps to its share. Owners
    // start not live.
    void set_owner_live(uint32_t owner, bool live) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_[owner].live = live;
        forget_if_idle(owner);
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
        bool live = false;
    };

    static bool within_share(const Held &held, size_t bytes, const ShareLimits &limits) {
        return held.places < limits.owner_places && held.bytes <= limits.owner_bytes &&
               bytes <= limits.owner_bytes - held.bytes;
    }

    bool another_is_live(uint32_t owner) const {
        for (const auto &[other, held] : held_) {
            if (other != owner && held.live) return true;
        }
        return false;
    }

    void forget_if_idle(uint32_t owner) {
        auto held = held_.find(owner);
        if (held != held_.end() && held->second.places == 0 && !held->second.live) held_.erase(held);
    }

    const size_t capacity_;
    std::mutex mutex_;
    std::deque<Entry> entries_;
    std::unordered_map<uint32_t, Held> held_;  // only owners that are live or have entries queued
    bool closed_ = false;
};

}  // namespace talvex::net

#endif
