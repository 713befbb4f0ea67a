// A bounded first-in-first-out queue that many owners share and that never
// waits. Each entry is offered for an owner with its size in bytes, and an
// offer may give that owner a share of places and bytes. Past its share an
// owner may still use what the other live owners' unused shares do not need
// (an owner is live while it is marked so, holding entries or not): one busy
// owner cannot crowd out the others, yet an owner alone may use the whole
// queue. Once closed it refuses every offer; entries already queued can still
// be taken.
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
// bytes each owner may hold as its own (unlimited unless set). An entry past
// its owner's share is taken only when the places left after it, and the
// caller's spare bytes, still cover every other live owner's unused share.
struct ShareLimits {
    size_t places;
    size_t owner_places = std::numeric_limits<size_t>::max();
    size_t owner_bytes = std::numeric_limits<size_t>::max();
    // Bytes the caller's budget has left once this entry is counted.
    size_t spare_bytes = std::numeric_limits<size_t>::max();
};

template <typename T>
class SharedQueue {
public:
    explicit SharedQueue(size_t capacity) : capacity_(capacity) {}

    // Full when the queue holds `limits.places` entries (its capacity being
    // the hard limit), or when the owner would go past its share while the
    // room left is needed for the other live owners' shares. On `full` or
    // `closed` the value is left with the caller.
    Offer offer(T &value, uint32_t owner, size_t bytes, const ShareLimits &limits) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return Offer::closed;
        size_t places = std::min(limits.places, capacity_);
        if (entries_.size() >= places) return Offer::full;
        Held &held = held_[owner];
        if (!within_share(held, bytes, limits) && !others_can_spare(owner, places - entries_.size() - 1, limits)) {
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

    // A live owner keeps its unused share free for itself: others may not
    // borrow it. Owners start not live.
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

    static size_t unused(size_t share, size_t held) { return held < share ? share - held : 0; }

    static size_t add_capped(size_t a, size_t b) {
        return a > std::numeric_limits<size_t>::max() - b ? std::numeric_limits<size_t>::max() : a + b;
    }

    static bool within_share(const Held &held, size_t bytes, const ShareLimits &limits) {
        return held.places < limits.owner_places && bytes <= unused(limits.owner_bytes, held.bytes);
    }

    // Whether `places_left` places and the caller's spare bytes, both counted
    // after this entry, still cover the unused shares of the other live owners.
    bool others_can_spare(uint32_t owner, size_t places_left, const ShareLimits &limits) const {
        size_t places_needed = 0;
        size_t bytes_needed = 0;
        for (const auto &[other, held] : held_) {
            if (other == owner || !held.live) continue;
            places_needed = add_capped(places_needed, unused(limits.owner_places, held.places));
            bytes_needed = add_capped(bytes_needed, unused(limits.owner_bytes, held.bytes));
        }
        return places_left >= places_needed && limits.spare_bytes >= bytes_needed;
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
