// Strict UTF-8 checks: the length of a valid character and whether a run of
// bytes is valid UTF-8.
#ifndef TALVEX_NETWORK_TEXT_UTF8_H
#define TALVEX_NETWORK_TEXT_UTF8_H

#include <cstddef>
#include <cstdint>

namespace talvex::net {

// Length of the valid UTF-8 character that begins at `bytes` (with `left`
// bytes available), or 0 when none begins there. Strict: no overlong forms,
// no surrogates, nothing above U+10FFFF. `prefix` gets the length of the
// longest run that could still have begun a valid character (at least 1).
size_t utf8_sequence_length(const uint8_t *bytes, size_t left, size_t &prefix);

bool is_valid_utf8(const uint8_t *bytes, size_t length);

}  // namespace talvex::net

#endif
