// The byte budget: how many message bytes the room server may hold at once,
// counting both directions together (events not yet polled and outgoing
// messages not yet written). Lock-free: a reservation is a compare-and-exchange
// loop, a release one atomic subtraction, possibly on another thread.
#ifndef TALVEX_NETWORK_QUEUES_BYTE_BUDGET_H
#define TALVEX_NETWORK_QUEUES_BYTE_BUDGET_H

#include <atomic>
#include <cstddef>

namespace talvex::net {

class ByteBudget {
public:
    explicit ByteBudget(size_t limit) : limit_(limit) {}

    // Reserves n bytes; false (and nothing reserved) when they do not fit.
    bool reserve(size_t n) {
        size_t queued = queued_.load(std::memory_order_relaxed);
        do {
            size_t room = queued > limit_ ? 0 : limit_ - queued;
            if (n > room) return false;
        } while (
            !queued_.compare_exchange_weak(queued, queued + n, std::memory_order_acq_rel, std::memory_order_relaxed));
        return true;
    }

    // Counts n bytes whatever room is left, for the few small entries that
    // must never be refused; the budget may end up above its limit, and then
    // refuses every reservation until enough is released.
    void add(size_t n) { queued_.fetch_add(n, std::memory_order_acq_rel); }

    void release(size_t n) { queued_.fetch_sub(n, std::memory_order_acq_rel); }

    size_t queued() const { return queued_.load(std::memory_order_acquire); }
    size_t limit() const { return limit_; }

private:
    std::atomic<size_t> queued_{0};
    const size_t limit_;
};

}  // namespace talvex::net

#endif
