#ifndef TALVEX_NETWORK_TEXT_UTF8_H
#define TALVEX_NETWORK_TEXT_UTF8_H

#include <cstddef>
#include <cstdint>

namespace talvex::net {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(const uint8_t *bytes, size_t length);

}  // namespace talvex::net

#endif
