// Reading a whole file of bounded size into a new buffer.
#pragma once

#include <cstddef>
#include <cstdint>

enum class WholeFileResult {
    ok,
    open_failed,
    seek_failed,  // its size could not be taken
    bad_size,     // below the minimum or above the maximum
    rewind_failed,
    alloc_failed,
    read_failed,  // a short read or a failed close
};

// Reads the file at `path` when its size lies in [min_size, max_size]. On
// success `*bytes` is a malloc'd buffer of `*length` bytes the caller frees;
// on failure both are left empty and the file is closed.
WholeFileResult read_whole_file(const char *path, size_t min_size, size_t max_size, uint8_t **bytes, size_t *length);
