// A wake-up one thread raises and another waits on beside its sockets, as an
// eventfd (wake_signal.h).
#include "platform/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace talvex::net {

WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal() {
    if (valid()) close(fd_);
}

void WakeSignal::raise() {
    if (!valid()) return;
    uint64_t one = 1;
    // A counter at its maximum still leaves the descriptor readable.
    [[maybe_unused]] ssize_t ignored = write(fd_, &one, sizeof one);
}

void WakeSignal::clear() {
    if (!valid()) return;
    uint64_t count;
    [[maybe_unused]] ssize_t ignored = read(fd_, &count, sizeof count);
}

}  // namespace talvex::net
