// Bytes from the system random source, for room secrets, resume credentials and
// WebSocket keys and masks.
#ifndef TALVEX_NETWORK_PLATFORM_RANDOM_H
#define TALVEX_NETWORK_PLATFORM_RANDOM_H

#include <cstddef>
#include <cstdint>

namespace talvex::net {

// Fills `out` with bytes from the system random source (getrandom). The
// source cannot fail on a running Linux system; if it does, the process ends.
void fill_random(uint8_t *out, size_t length);

}  // namespace talvex::net

#endif
