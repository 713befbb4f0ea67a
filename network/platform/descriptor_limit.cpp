// Raising the process's limit on open file descriptors (descriptor_limit.h).
#include "platform/descriptor_limit.h"

#include <sys/resource.h>

namespace talvex::net {

bool raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur == limit.rlim_max) return true;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace talvex::net
