// A file's modification time in nanoseconds since 1970, 0 when unknown.
// Whole seconds are not enough: a file rewritten within the second of its
// last bake must still be told apart.
#pragma once

#include <cstdint>

uint64_t gfx_file_mtime_ns(const char *path);
