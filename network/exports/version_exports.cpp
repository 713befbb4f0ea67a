// Version, release and seed functions of the C interface.
#include <cstring>

#include "platform/random.h"
#include "talvex_network.h"

using talvex::net::fill_random;

extern "C" {

// One function answers for all three version names.
TALVEX_NETWORK_API int32_t talvex_network_abi_version(void) {
    return 1;
}
// An alias needs its target defined in the same source file and named by its linker symbol, which
// extern "C" keeps unmangled.
TALVEX_NETWORK_API int32_t talvex_network_client_abi_version(void) __attribute__((alias("talvex_network_abi_version")));
TALVEX_NETWORK_API int32_t talvex_network_supported(void) __attribute__((alias("talvex_network_abi_version")));

// The text has static storage, so the pointer stays valid and must not be freed.
TALVEX_NETWORK_API const char *talvex_network_release_id(void) {
    static const char kRelease[] = "talvex_network-0.1";
    return kRelease;
}

TALVEX_NETWORK_API int32_t talvex_network_random_seed(void) {
    uint8_t bytes[4];
    fill_random(bytes, sizeof bytes);
    uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // Clearing the top bit keeps the seed from turning negative, and zero is replaced by 1. Bytes
    // 00 00 00 80 form 0x80000000, are masked to 0 and return 1.
    value &= 0x7FFFFFFFu;
    return value == 0 ? 1 : static_cast<int32_t>(value);
}

}  // extern "C"
