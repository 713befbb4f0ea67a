// Faults inside the library end the process: nothing may unwind into the
// caller of the C interface, and a broken invariant must not be hidden.
#ifndef TALVEX_NETWORK_PLATFORM_FAULT_H
#define TALVEX_NETWORK_PLATFORM_FAULT_H

#include <cstdlib>

namespace talvex::net {

[[noreturn]] inline void fatal_fault() {
    std::abort();
}

// Runs `body` and ends the process if it throws (for example std::bad_alloc).
// Every exported function wraps its work in this.
template <typename Body>
auto guard_interface(Body &&body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        fatal_fault();
    }
}

}  // namespace talvex::net

#endif
