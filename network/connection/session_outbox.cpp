/*
 * Pairs a message queue with a non-blocking eventfd: each accepted message adds one to the
 * counter, and the descriptor stays readable until the session's thread clears it.
 */
#include "connection/session_outbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/fault.h"

namespace talvex::net {

SessionOutbox::SessionOutbox() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wake_fd_ < 0) fatal_fault();
}

SessionOutbox::~SessionOutbox() { close(wake_fd_); }

Offer SessionOutbox::offer(OutgoingMessage &message) {
    Offer result = queue_.offer(message);
    if (result == Offer::accepted) {
        uint64_t one = 1;
        // A full counter (never reached in practice) still leaves it readable.
        [[maybe_unused]] ssize_t ignored = write(wake_fd_, &one, sizeof one);
    }
    return result;
}

void SessionOutbox::clear_wake() {
    uint64_t count;
    // One read takes the whole count and resets it to zero; with nothing pending it fails at once.
    [[maybe_unused]] ssize_t ignored = read(wake_fd_, &count, sizeof count);
}

}  // namespace talvex::net
