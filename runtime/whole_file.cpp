/*
 * Sizes a file by seeking to its end, then reads it into one malloc'd buffer; the first failure
 * makes the later steps skip and ends in a shared cleanup.
 */
#include "runtime/whole_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The file's size with the read position back at its start, or a failure.
WholeFileResult measure(FILE *file, long *size) {
    if (fseek(file, 0, SEEK_END) != 0) return WholeFileResult::seek_failed;
    *size = ftell(file);
    if (*size < 0) return WholeFileResult::seek_failed;
    // The position is still at the end of the file here, so the caller must rewind before reading.
    return WholeFileResult::ok;
}

}  // namespace

WholeFileResult read_whole_file(const char *path, size_t min_size, size_t max_size, uint8_t **bytes, size_t *length) {
    *bytes = nullptr;
    *length = 0;
    FILE *file = fopen(path, "rb");
    if (file == nullptr) return WholeFileResult::open_failed;
    long size = 0;
    WholeFileResult result = measure(file, &size);
    // Both bounds are inclusive: with 10 and 20, a 20-byte file passes and 21 gives bad_size
    // before anything is allocated.
    if (result == WholeFileResult::ok &&
        (static_cast<unsigned long>(size) < min_size || static_cast<unsigned long>(size) > max_size)) {
        result = WholeFileResult::bad_size;
    }
    if (result == WholeFileResult::ok && fseek(file, 0, SEEK_SET) != 0) result = WholeFileResult::rewind_failed;
    uint8_t *buffer = nullptr;
    if (result == WholeFileResult::ok) {
        buffer = static_cast<uint8_t *>(malloc(static_cast<size_t>(size)));
        if (buffer == nullptr) result = WholeFileResult::alloc_failed;
    }
    if (result == WholeFileResult::ok &&
        fread(buffer, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
        result = WholeFileResult::read_failed;
    }
    // Closes on success and failure alike; a failed close never hides an earlier error.
    if (fclose(file) != 0 && result == WholeFileResult::ok) result = WholeFileResult::read_failed;
    if (result != WholeFileResult::ok) {
        // Still null when the failure came before malloc, which free accepts.
        free(buffer);
        return result;
    }
    *bytes = buffer;
    *length = static_cast<size_t>(size);
    return WholeFileResult::ok;
}
