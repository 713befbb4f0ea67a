// Modification times with their nanoseconds.
#include "runtime/gfx/file_time.h"

#include <sys/stat.h>

uint64_t gfx_file_mtime_ns(const char *path) {
    struct stat info;
    // A time before 1970 counts as unknown, since its negative seconds would wrap to a huge
    // unsigned value.
    if (path == nullptr || path[0] == '\0' || stat(path, &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
    return static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec);
}
