// Bytes from the system random source (random.h).
#include "platform/random.h"

#include <cerrno>
#include <sys/random.h>

#include "platform/fault.h"

namespace talvex::net {

// Fills a caller's buffer by asking the system again until every byte is in, since one call may
// return fewer or be interrupted.
void fill_random(uint8_t *out, size_t length) {
    size_t filled = 0;
    while (filled < length) {
        ssize_t got = getrandom(out + filled, length - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            fatal_fault();
        }
        filled += static_cast<size_t>(got);
    }
}

}  // namespace talvex::net
